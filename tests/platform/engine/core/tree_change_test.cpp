// Every lifecycle callback changing the tree in every way, on a small tree, through a whole
// life (add, frames, deactivation, destruction, engine clear). Run under the sanitizer build:
// most faults here are memory faults. The checks afterwards: the active flags agree with the
// tree after every step, each component that awoke got exactly one OnDestroy with its
// OnEnable/OnDisable balanced, and nothing is left alive.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

using engine::Component;
using engine::GameObject;
using engine::Weak;

namespace {

struct Counts {
  int awake = 0, enable = 0, disable = 0, destroy = 0;
};
// Totals are kept by name outside the components, so they can still be read once every object has
// been freed.
std::map<std::string, Counts> g_counts;

class Tracker : public Component {
 public:
  // Indexing the map creates a zero entry, so a component that never wakes is still looked at by
  // the final checks, which then expect no OnDestroy for it.
  explicit Tracker(std::string name) : name_(std::move(name)) { g_counts[name_]; }

 protected:
  void Awake() override { ++g_counts[name_].awake; }
  void OnEnable() override { ++g_counts[name_].enable; }
  void OnDisable() override { ++g_counts[name_].disable; }
  void OnDestroy() override { ++g_counts[name_].destroy; }
  void Update() override {}

 private:
  std::string name_;
};

// The enumerators index the arrays in Name below, so both lists must keep the same order and
// length.
enum class When { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, OnDestroyed };
enum class Change {
  CreateChild,       // under the probe's object
  CreateSibling,     // under the probe's parent
  AddComponent,      // to the probe's object
  DestroySelf,
  DestroyParent,
  ReparentSelfToRoot,
  MoveChildOut,      // the probe's child becomes a root
  MoveSiblingIn,     // the probe's sibling becomes its child
  DeactivateSelf,
  DeactivateParent,
};

const char* Name(When w) {
  const char* names[] = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy", "OnDestroyed"};
  return names[static_cast<int>(w)];
}
const char* Name(Change c) {
  const char* names[] = {"CreateChild", "CreateSibling", "AddComponent", "DestroySelf", "DestroyParent",
                         "ReparentSelfToRoot", "MoveChildOut", "MoveSiblingIn", "DeactivateSelf", "DeactivateParent"};
  return names[static_cast<int>(c)];
}

// Weak handles, because a change may free any of these objects before a later step asks for them;
// Get() then gives null and that step is skipped.
struct Tree {
  Weak<GameObject> parent, self, child, sibling;
};

// Applies a change the first time its callback runs.
void Apply(Change change, const Tree& t) {
  GameObject* self = t.self.Get();
  GameObject* parent = t.parent.Get();
  // The number goes on from one case to the next. The "made" names differ from the fixed ones such
  // as "child", so a new Tracker's counts are not added to another's.
  static int made = 0;
  auto made_name = [] { return "made" + std::to_string(++made); };
  switch (change) {
    case Change::CreateChild:
      if (self) GameObject::Create("new", self)->AddComponent<Tracker>(made_name());
      break;
    case Change::CreateSibling:
      if (parent) GameObject::Create("new", parent)->AddComponent<Tracker>(made_name());
      break;
    case Change::AddComponent:
      if (self) self->AddComponent<Tracker>(made_name());
      break;
    case Change::DestroySelf:
      GameObject::Destroy(self);
      break;
    case Change::DestroyParent:
      GameObject::Destroy(parent);
      break;
    case Change::ReparentSelfToRoot:
      // Self becomes a root here, out of reach of the later destruction of the test's root, which
      // is why the test destroys it separately.
      if (self) self->SetParent(nullptr);
      break;
    case Change::MoveChildOut:
      // A child moved out while alive outlasts both root and self; it ends only when the world is
      // cleared.
      if (GameObject* c = t.child.Get()) c->SetParent(nullptr);
      break;
    case Change::MoveSiblingIn:
      if (GameObject* s = t.sibling.Get(); s && self) s->SetParent(self);
      break;
    case Change::DeactivateSelf:
      if (self) self->SetActive(false);
      break;
    case Change::DeactivateParent:
      if (parent) parent->SetActive(false);
      break;
  }
}

// Sets off one change from inside one chosen callback. When::OnDestroyed has no override here,
// because that notice goes to a function registered on the object; the test calls Apply from there
// itself.
class Probe : public Component {
 public:
  Probe(When when, Change change, Tree* tree) : when_(when), change_(change), tree_(tree) {}
  void Fire(When w) {
    if (w != when_ || fired_) return;
    // Set before Apply, since the change can bring the same callback round again, for example
    // through a nested deactivation. Fire also touches no member after Apply returns.
    fired_ = true;
    Apply(change_, *tree_);
  }

 protected:
  void Awake() override { Fire(When::Awake); }
  void OnEnable() override { Fire(When::OnEnable); }
  void Start() override { Fire(When::Start); }
  void FixedUpdate() override { Fire(When::FixedUpdate); }
  void Update() override { Fire(When::Update); }
  void LateUpdate() override { Fire(When::LateUpdate); }
  void OnDisable() override { Fire(When::OnDisable); }
  void OnDestroy() override { Fire(When::OnDestroy); }

 private:
  When when_;
  Change change_;
  Tree* tree_;
  bool fired_ = false;
};

// Active flags agree with the tree; every child points back at its parent.
void ExpectConsistent(const GameObject* o, bool parent_active, const std::string& where) {
  // An object is active only if its own flag and all those above it are on: under an inactive
  // parent, a child whose own flag is true must still report false.
  EXPECT_EQ(o->ActiveInHierarchy(), parent_active && o->ActiveSelf()) << o->Name() << " after " << where;
  for (size_t i = 0; i < o->ChildCount(); ++i) {
    EXPECT_EQ(o->Child(i)->Parent(), o) << where;
    ExpectConsistent(o->Child(i), o->ActiveInHierarchy(), where);
  }
}
void ExpectConsistentWorld(const std::string& where) {
  // Roots have nothing above them, so the walk starts with true.
  for (GameObject* root : engine::World::Get().Roots()) ExpectConsistent(root, true, where);
}

class TreeChange : public ::testing::TestWithParam<std::tuple<When, Change>> {
 protected:
  void SetUp() override { g_counts.clear(); }
  // googletest builds a new fixture for each case, so no case inherits another's engine.
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
};

// Builds root > parent > (self > child, sibling), lets the probe on self make its one change, and
// leads the tree through adding, frames, off and on, and destruction. A change that removes an
// object early makes the steps for that object drop out.
TEST_P(TreeChange, EveryCallbackSurvivesEveryChange) {
  const auto [when, change] = GetParam();
  Tree tree;
  GameObject* root = GameObject::Create("root");
  GameObject* parent = GameObject::Create("parent", root);
  parent->AddComponent<Tracker>("parent");
  GameObject* self = GameObject::Create("self", parent);
  GameObject* child = GameObject::Create("child", self);
  child->AddComponent<Tracker>("child");
  GameObject* sibling = GameObject::Create("sibling", parent);
  sibling->AddComponent<Tracker>("sibling");
  // Filled in before the probe is added, because the probe's Awake and OnEnable can run inside
  // AddComponent and already need the handles.
  tree = {parent, self, child, sibling};
  self->AddComponent<Tracker>("self1");
  // The tree is held by reference, so self must be gone before this function returns. The init
  // captures are there because C++17 does not let a lambda capture structured bindings directly.
  self->OnDestroyed([&tree, change = change, when = when] {
    if (when == When::OnDestroyed) Apply(change, tree);
  });
  self->AddComponent<Probe>(when, change, &tree);
  // Together with self1 this puts a Tracker on either side of the probe, so the change strikes
  // between two neighbours. The raw pointer still works after a DestroySelf in Awake, because
  // Destroy leaves the freeing to a later flush.
  self->AddComponent<Tracker>("self2");
  ExpectConsistentWorld("adding");

  // Two frames, so that the second one runs over the tree as the first one left it.
  engine.Step(2, 0.02);  // Start, FixedUpdate, Update, LateUpdate
  ExpectConsistentWorld("frames");

  // Asked for again through the handle: after DestroyParent the frames above have already freed
  // it.
  if (GameObject* p = tree.parent.Get()) {  // OnDisable, then OnEnable again
    p->SetActive(false);
    ExpectConsistentWorld("deactivating");
    p->SetActive(true);
    ExpectConsistentWorld("reactivating");
  }
  // Whatever the change left inactive comes back, so the destruction reaches active objects.
  for (auto& w : {tree.parent, tree.self, tree.child, tree.sibling})
    if (GameObject* o = w.Get(); o && !o->IsDestroying()) o->SetActive(true);
  // Frees what the deactivation above may have destroyed, such as self with OnDisable and
  // DestroySelf, before the root goes.
  engine.Step(1, 0.02);

  // No change targets root itself, so this plain pointer is still valid.
  GameObject::Destroy(root);  // OnDestroy, on-destroyed callbacks
  if (GameObject* s = tree.self.Get()) GameObject::Destroy(s);  // in case it left the tree
  engine.Step(1, 0.02);
  ExpectConsistentWorld("destroying");
  // Child is not checked here, since MoveChildOut may have left it alive as a root.
  EXPECT_FALSE(tree.parent.Get());
  EXPECT_FALSE(tree.self.Get());

  // Ends whatever is still a root, so that the live count and the totals below cover the whole
  // life of every object.
  engine::World::Get().Clear();
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
  for (const auto& [name, c] : g_counts) {
    // For "child" after an Update that only created a sibling: awake 1, enable 2 (added,
    // reactivated), disable 2 (deactivated, destroyed), destroy 1.
    EXPECT_EQ(c.destroy, c.awake > 0 ? 1 : 0) << name;
    EXPECT_LE(c.awake, 1) << name;
    EXPECT_EQ(c.enable, c.disable) << name;
  }
}

// Nine callbacks times ten changes give 90 cases, with names such as Awake_CreateChild. googletest
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllCallbacks, TreeChange,
    ::testing::Combine(::testing::Values(When::Awake, When::OnEnable, When::Start, When::FixedUpdate, When::Update,
                                         When::LateUpdate, When::OnDisable, When::OnDestroy, When::OnDestroyed),
                       ::testing::Values(Change::CreateChild, Change::CreateSibling, Change::AddComponent,
                                         Change::DestroySelf, Change::DestroyParent, Change::ReparentSelfToRoot,
                                         Change::MoveChildOut, Change::MoveSiblingIn, Change::DeactivateSelf,
                                         Change::DeactivateParent)),
    [](const auto& p) {
      return std::string(Name(std::get<0>(p.param))) + "_" + Name(std::get<1>(p.param));
    });

class TeardownTest : public ::testing::Test {
 protected:
  void SetUp() override { g_counts.clear(); }
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
};

class OnDestroyDoes : public Component {
 public:
  // Assigned after AddComponent has returned, hence the empty check in OnDestroy.
  std::function<void()> fn;

 protected:
  void OnDestroy() override {
    if (fn) fn();
  }
};

TEST_F(TeardownTest, ObjectsMadeWhileTearingDownDieWithTheirParent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = GameObject::Create("a", parent);
  Weak<GameObject> made;
  // Runs inside the flush in Step, while the locals it captures by reference still exist. It adds
  // one object under the dying parent and one component to the dying object itself.
  a->AddComponent<OnDestroyDoes>()->fn = [&] {
    GameObject* o = GameObject::Create("made", parent);
    o->AddComponent<Tracker>("made");
    made = o;
    a->AddComponent<Tracker>("added");
  };
  GameObject::Destroy(parent);
  // A single step has to be enough: what is made during the flush must be freed by that flush, not
  // by the next.
  engine.Step(1, 0.016);
  EXPECT_FALSE(made.Get()) << "freed in the same flush";
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
  // Made under a dying object: they never woke, so they get no end callbacks either.
  EXPECT_EQ(g_counts["made"].awake, 0);
  EXPECT_EQ(g_counts["added"].awake, 0);
  EXPECT_EQ(g_counts["made"].destroy, 0);
}

// Being doomed goes with the object, not with its place: escapee keeps the mark when it leaves,
// and joiner takes it on when it enters.
TEST_F(TeardownTest, DyingObjectMovedAwayStillDiesAndLiveOneMovedInDies) {
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* escapee = GameObject::Create("escapee", doomed);
  escapee->AddComponent<Tracker>("escapee");
  GameObject* joiner = GameObject::Create("joiner", keeper);
  joiner->AddComponent<Tracker>("joiner");
  Weak<GameObject> w_escapee(escapee), w_joiner(joiner);

  GameObject::Destroy(doomed);
  escapee->SetParent(keeper);  // leaves the dying tree before the flush
  joiner->SetParent(doomed);   // joins it
  // Both marks must be visible at once, before any flush has run.
  EXPECT_TRUE(escapee->IsDestroying());
  EXPECT_TRUE(joiner->IsDestroying());
  engine.Step(1, 0.016);
  EXPECT_FALSE(w_escapee.Get());
  EXPECT_FALSE(w_joiner.Get());
  EXPECT_EQ(g_counts["escapee"].destroy, 1);
  EXPECT_EQ(g_counts["joiner"].destroy, 1);
  // Joiner moved out and escapee was freed, so keeper must not be left holding a dead child.
  EXPECT_EQ(keeper->ChildCount(), 0u);
}

}  // namespace
