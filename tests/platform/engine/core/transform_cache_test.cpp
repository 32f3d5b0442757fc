// Cached world placement and sizes against the uncached computation, after every kind of
// change. The caches are warm before each change, so a change that fails to dirty a node
// shows as a stale value.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/caching.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Plain pointers into the world's tree: copying a Nodes copies no object, and dropping one frees
// none.
struct Nodes {
  GameObject* canvas;               // rect root
  GameObject* rect[5];              // rect chain under it; rect[1] stretches over rect[0]
  GameObject* other;                // a second rect branch, reparent target
  GameObject* plain[3];             // plain (non-rect) chain
  // Leaves out the rect under the plain chain, which Snapshot adds by itself.
  std::vector<GameObject*> All() const {
    std::vector<GameObject*> out{canvas, other};
    out.insert(out.end(), std::begin(rect), std::end(rect));
    out.insert(out.end(), std::begin(plain), std::end(plain));
    return out;
  }
};

Nodes Build() {
  Nodes n;
  n.canvas = GameObject::Create("canvas");
  n.canvas->GetTransform().SetSizeDelta({1080, 1920});
  n.canvas->GetTransform().SetAnchoredPosition({540, 960});
  GameObject* parent = n.canvas;
  for (int i = 0; i < 5; ++i) {
    n.rect[i] = GameObject::Create("r" + std::to_string(i), parent);
    engine::Transform& t = n.rect[i]->GetTransform();
    // Sizes and offsets differ at each level, so a value taken from the wrong node shows: rect[2]
    // gets 340 x 260 at (30, -10).
    t.SetSizeDelta({400.f - i * 30, 300.f - i * 20});
    t.SetAnchoredPosition({10.f * (i + 1), -5.f * i});
    t.SetPivot({0.3f, 0.6f});
    parent = n.rect[i];
  }
  n.rect[1]->GetTransform().SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});  // its size follows rect[0]
  n.rect[2]->GetTransform().SetAnchors({0, 0}, {0, 1});               // stretched vertically
  // Turns rect[4] as well, so its world position is more than a sum of offsets.
  n.rect[3]->GetTransform().SetLocalEuler({0, 0, 15});
  n.other = GameObject::Create("other", n.canvas);
  n.other->GetTransform().SetAnchoredPosition({-200, 300});
  // Unequal scale makes a move under this branch change world corners even where the local values
  // are kept.
  n.other->GetTransform().SetLocalScale({1.5f, 0.5f, 1});
  n.other->GetTransform().SetSizeDelta({500, 500});
  parent = nullptr;
  for (int i = 0; i < 3; ++i) {
    n.plain[i] = GameObject::Create("p" + std::to_string(i), parent);
    // Local positions are (1, 0), (6, 2) and (11, 4), which puts plain[2] at (18, 6) in the world.
    n.plain[i]->GetTransform().SetLocalPosition({5.f * i + 1, 2.f * i, 0});
    parent = n.plain[i];
  }
  // A rect under the plain chain: its size does not follow a plain parent...
  GameObject* under_plain = GameObject::Create("under_plain", n.plain[2]);
  // Full stretch has no effect on the size until the PlainParentBecomesRect case gives plain[2] a
  // size.
  under_plain->GetTransform().SetAnchors({0, 0}, {1, 1});
  return n;
}

// Flattens the placement of the tree into one list in a fixed order, so two snapshots can be
// compared index by index. Each object gives 13 floats, 5 for position and size and 8 for its
// corners, plus 4 for each child. The built tree gives 11 * 13 + 9 * 4 = 179.
std::vector<float> Snapshot(const Nodes& n) {
  std::vector<float> out;
  auto add = [&](GameObject* o) {
    const engine::Transform& t = o->GetTransform();
    Vec3 p = t.WorldPosition();
    Vec2 s = t.Size();
    Vec3 corners[4];
    t.WorldCorners(corners);
    out.insert(out.end(), {p.x, p.y, p.z, s.x, s.y});
    for (const Vec3& c : corners) out.insert(out.end(), {c.x, c.y});
    for (size_t i = 0; i < o->ChildCount(); ++i) {
      const engine::Transform& ct = o->Child(i)->GetTransform();
      out.insert(out.end(), {ct.Size().x, ct.Size().y, ct.LocalPosition().x, ct.LocalPosition().y});
    }
  };
  for (GameObject* o : n.All()) add(o);
  // Relies on the rect under the chain being the first child of plain[2].
  add(n.plain[2]->Child(0));
  return out;
}

struct ChangeCase {
  const char* name;
  std::function<void(Nodes&)> apply;
};
// googletest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TransformCache : public ::testing::TestWithParam<ChangeCase> {
 protected:
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  // The switch is process-wide, so it is restored here for later tests even if the body ends
  // early.
  void TearDown() override { engine::SetCachesEnabled(true); }
};

TEST_P(TransformCache, CachedEqualsUncomputedAfterChange) {
  Nodes n = Build();
  const std::vector<float> before = Snapshot(n);  // warms every cache
  GetParam().apply(n);
  // Read while the caches are still on; a node the change failed to dirty returns its old value
  // here and differs from the recomputed one below.
  const std::vector<float> cached = Snapshot(n);
  engine::SetCachesEnabled(false);
  const std::vector<float> fresh = Snapshot(n);
  engine::SetCachesEnabled(true);
  // Must stop the test on a mismatch, since the loop indexes both lists by the length of one.
  ASSERT_EQ(cached.size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); ++i) EXPECT_NEAR(cached[i], fresh[i], 1e-3) << "value " << i;
  // Without this, a change that did nothing would pass, as stale and fresh values would agree. The
  // lengths may differ too: ReparentToRoot takes a child from rect[2], so 179 floats become 175.
  EXPECT_NE(fresh, before) << "the change should move or resize something";
}

// The last argument names each case after its change, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryChange, TransformCache,
    ::testing::Values(
        ChangeCase{"AnchoredPositionOfAnAncestor", [](Nodes& n) { n.rect[0]->GetTransform().SetAnchoredPosition({70, 80}); }},
        ChangeCase{"SizeDeltaOfAnAncestor", [](Nodes& n) { n.rect[0]->GetTransform().SetSizeDelta({600, 500}); }},
        ChangeCase{"AnchorsOfAnAncestor", [](Nodes& n) { n.rect[1]->GetTransform().SetAnchors({0, 0}, {1, 1}); }},
        ChangeCase{"PivotOfAnAncestor", [](Nodes& n) { n.rect[1]->GetTransform().SetPivot({1, 0}); }},
        ChangeCase{"RotationOfAnAncestor", [](Nodes& n) { n.rect[0]->GetTransform().SetLocalEuler({0, 0, 30}); }},
        ChangeCase{"ScaleOfTheRoot", [](Nodes& n) { n.canvas->GetTransform().SetLocalScale({2, 3, 1}); }},
        ChangeCase{"SizeOfTheRoot", [](Nodes& n) { n.canvas->GetTransform().SetSize({800, 900}); }},
        ChangeCase{"LocalPositionOfAnAncestor", [](Nodes& n) { n.rect[1]->GetTransform().SetLocalPosition({-30, 40, 2}); }},
        ChangeCase{"OffsetsOfAnAncestor", [](Nodes& n) { n.rect[1]->GetTransform().SetOffsets({5, 6}, {-7, -8}); }},
        ChangeCase{"WorldPositionOfALeaf", [](Nodes& n) { n.rect[4]->GetTransform().SetWorldPosition({1, 2, 0}); }},
        ChangeCase{"ReparentKeepingWorld", [](Nodes& n) { n.rect[2]->SetParent(n.other, true); }},
        ChangeCase{"ReparentKeepingLocal", [](Nodes& n) { n.rect[2]->SetParent(n.other, false); }},
        ChangeCase{"ReparentToRoot", [](Nodes& n) { n.rect[3]->SetParent(nullptr, false); }},
        ChangeCase{"PlainRootMoves", [](Nodes& n) { n.plain[0]->GetTransform().SetLocalPosition({100, 50, 0}); }},
        ChangeCase{"PlainMiddleScales", [](Nodes& n) { n.plain[1]->GetTransform().SetLocalScale({2, 2, 2}); }},
        ChangeCase{"PlainParentBecomesRect", [](Nodes& n) { n.plain[2]->GetTransform().SetSizeDelta({300, 200}); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TransformCacheSteps, StaysRightOverSuccessiveChanges) {
  // Changes one level apart in turn, each read in between, so a node cleaned by one read must
  // be dirtied again by the next change.
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  Nodes n = Build();
  for (int step = 0; step < 6; ++step) {
    // Six steps over five nodes: the last one returns to rect[0], at (15, -10) with size 205 x
    // 100. Odd steps change the size as well, so position and size changes are both followed by a
    // read.
    GameObject* o = n.rect[step % 5];
    o->GetTransform().SetAnchoredPosition({step * 3.f, step * -2.f});
    if (step % 2) o->GetTransform().SetSizeDelta({200.f + step, 100.f});
    const std::vector<float> cached = Snapshot(n);
    engine::SetCachesEnabled(false);
    const std::vector<float> fresh = Snapshot(n);
    // Back on before the asserts, because a failing ASSERT returns at once and this test has no
    // TearDown to restore the switch.
    engine::SetCachesEnabled(true);
    ASSERT_EQ(cached.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) ASSERT_NEAR(cached[i], fresh[i], 1e-3) << "step " << step << " value " << i;
  }
}

}  // namespace
