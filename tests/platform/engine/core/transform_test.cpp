/*
 * Checks the layout arithmetic of the engine's transforms against numbers worked out by hand. One
 * test goes from anchors, pivot and size to offsets and back; the other carries a point through a
 * turned, scaled parent and then changes parents.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}
}  // namespace

TEST(TransformTest, AnchorsStretchAndPosition) {
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  GameObject* canvas = GameObject::Create("canvas");
  auto& ct = canvas->GetTransform();
  // The size of a stretched rect is the anchor span plus the size delta: 1080 - 40 = 1040 wide, 0
  // + 200 high.
  ct.SetSizeDelta({1080, 1920});  // pivot centre: rect spans -540..540, -960..960
  GameObject* panel = GameObject::Create("panel", canvas);
  auto& pt = panel->GetTransform();
  pt.SetAnchors({0, 0}, {1, 0});  // stretched along the bottom edge
  pt.SetPivot({0.5f, 0});
  pt.SetSizeDelta({-40, 200});
  pt.SetAnchoredPosition({0, 20});
  EXPECT_EQ(pt.Size(), (Vec2{1040, 200}));
  ExpectNear(pt.LocalPosition(), {0, -940, 0});
  EXPECT_EQ(pt.OffsetMin(), (Vec2{20, 20}));
  EXPECT_EQ(pt.OffsetMax(), (Vec2{-20, 220}));
  // Works backwards: the size delta is max - min = (-20, 100), and x is 10 + 0.5 * -20 = 0.
  pt.SetOffsets({10, 0}, {-10, 100});
  EXPECT_EQ(pt.Size(), (Vec2{1060, 100}));
  EXPECT_EQ(pt.AnchoredPosition(), (Vec2{0, 0}));
}

TEST(TransformTest, WorldConversionAndReparent) {
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  GameObject* a = GameObject::Create("a");
  a->GetTransform().SetLocalPosition({100, 0, 0});
  a->GetTransform().SetLocalScale({2, 2, 1});
  a->GetTransform().SetLocalEuler({0, 0, 90});
  GameObject* b = GameObject::Create("b", a);
  b->GetTransform().SetLocalPosition({10, 0, 0});
  // Scale, then turn, then move: (10, 0) becomes (20, 0), (0, 20), (100, 20).
  ExpectNear(b->GetTransform().WorldPosition(), {100, 20, 0});
  ExpectNear(a->GetTransform().InverseTransformPoint({100, 20, 0}), {10, 0, 0});

  GameObject* c = GameObject::Create("c");
  c->GetTransform().SetLocalPosition({-50, 0, 0});
  b->SetParent(c, true);
  ExpectNear(b->GetTransform().WorldPosition(), {100, 20, 0});
  ExpectNear(b->GetTransform().LossyScale(), {2, 2, 1});
  EXPECT_NEAR(b->GetTransform().WorldRotationZ(), 90, 1e-3);
  b->SetParent(a, false);
  // With false the local values stay, so b keeps its position relative to c: 100 + 50 = 150.
  ExpectNear(b->GetTransform().LocalPosition(), {150, 20, 0});
}
