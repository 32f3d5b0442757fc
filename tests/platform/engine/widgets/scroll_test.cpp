#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/input/pointer_input.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Vec2;
using namespace engine::widgets;
using engine::input::PointerEventData;

namespace {

// A nested scroll view that hands the whole drag to its parent when the drag's first
// movement is more horizontal than vertical; a second finger ends the drag.
class HandOffScrollRect : public ScrollRect {
 public:
  ScrollRect* parent = nullptr;
  bool for_parent = false;
  bool started = false;
  void OnBeginDrag(PointerEventData& e) override {
    started = true;
    for_parent = std::fabs(e.delta.x) > std::fabs(e.delta.y);
    if (for_parent && parent) parent->OnBeginDrag(e);
    else ScrollRect::OnBeginDrag(e);
  }
  void OnDrag(PointerEventData& e) override {
    if (!started) return;
    if (engine::input::PointerInput::Get().TouchCount() > 1) {
      started = false;
      if (for_parent && parent) parent->OnEndDrag(e);
      else ScrollRect::OnEndDrag(e);
      return;
    }
    if (for_parent && parent) parent->OnDrag(e);
    else ScrollRect::OnDrag(e);
  }
  void OnEndDrag(PointerEventData& e) override {
    if (!started) return;
    started = false;
    if (for_parent && parent) parent->OnEndDrag(e);
    else ScrollRect::OnEndDrag(e);
  }
};

class ScrollTest : public uitest::UiFixture {
 protected:
  // A scroll view of `view` size at the screen centre with content `content` anchored at its
  // top-left corner.
  ScrollRect* MakeScroll(GameObject* parent, Vec2 centre, Vec2 view, Vec2 content_size, bool h, bool v,
                         ScrollRect* sr = nullptr) {
    GameObject* go = ImageBox("scroll", centre, view, parent);
    GameObject* content = Box("Content", {0, 0}, content_size, go);
    content->GetTransform().SetAnchors({0, 1}, {0, 1});
    content->GetTransform().SetPivot({0, 1});
    content->GetTransform().SetAnchoredPosition({0, 0});
    if (!sr) sr = go->AddComponent<ScrollRect>();
    sr->SetContent(content);
    sr->SetHorizontal(h);
    sr->SetVertical(v);
    return sr;
  }
  static Vec2 Pos(ScrollRect* s) { return s->Content()->GetTransform().AnchoredPosition(); }
};

TEST_F(ScrollTest, ChildHandsTheDragToItsParentByTheFirstMovementsDirection) {
  ScrollRect* pager = MakeScroll(nullptr, {540, 960}, {1080, 1920}, {3240, 1920}, true, false);
  GameObject* pager_content = pager->Content();
  // The list sits on the middle page, which shows when the pager content is at x -1080.
  GameObject* list_go = ImageBox("list", {1620, 960}, {800, 800}, pager_content);
  auto* list = list_go->AddComponent<HandOffScrollRect>();
  GameObject* list_content = Box("Content", {0, 0}, {800, 3000}, list_go);
  list_content->GetTransform().SetAnchors({0, 1}, {0, 1});
  list_content->GetTransform().SetPivot({0, 1});
  list_content->GetTransform().SetAnchoredPosition({0, 0});
  list->SetContent(list_content);
  list->SetHorizontal(false);
  list->SetVertical(true);
  list->parent = pager;
  Step();
  pager_content->GetTransform().SetAnchoredPosition({-1080, 0});
  ASSERT_EQ(engine::input::PointerInput::Get().Raycast({540, 960}), list_go);

  struct Case {
    Vec2 first;  // the first movement
    bool parent_moves;
  };
  for (const Case c : {Case{{-12, 3}, true}, Case{{3, 12}, false}}) {
    pager_content->GetTransform().SetAnchoredPosition({-1080, 0});
    list_content->GetTransform().SetAnchoredPosition({0, 0});
    const Vec2 start{540, 960};
    Down(start);
    Move(start + c.first);
    for (int i = 1; i <= 5; ++i) Move(start + c.first * float(1 + i * 5));
    const Vec2 moved = c.first * 26.f;
    if (c.parent_moves) {
      EXPECT_NEAR(Pos(pager).x, -1080 + moved.x, 0.01) << "the pager follows the finger sideways";
      EXPECT_NEAR(Pos(list).y, 0, 0.01) << "the list stays";
    } else {
      EXPECT_NEAR(Pos(list).y, moved.y, 0.01);
      EXPECT_NEAR(Pos(pager).x, -1080, 0.01);
    }
    Up(start + moved);
    EXPECT_FALSE(pager->Dragging());
    EXPECT_FALSE(list->Dragging());
  }

  // A second finger ends the list's own drag.
  list_content->GetTransform().SetAnchoredPosition({0, 0});
  Down({540, 960}, 1);
  Move({540, 990}, 1);
  EXPECT_TRUE(list->Dragging());
  Down({600, 700}, 2);
  Move({540, 1000}, 1);
  EXPECT_FALSE(list->Dragging());
  const float y = Pos(list).y;
  Move({540, 1100}, 1);
  EXPECT_EQ(Pos(list).y, y);
  Up({540, 1100}, 1);
  Up({600, 700}, 2);
}

TEST_F(ScrollTest, InertiaDecaysAndElasticEdgesPullBack) {
  ScrollRect* s = MakeScroll(nullptr, {540, 960}, {600, 600}, {600, 3000}, false, true);
  s->SetDecelerationRate(0.135f);
  Step();
  // A quick flick upwards: the content keeps moving after the release and slows down.
  Down({540, 700});
  for (int i = 1; i <= 5; ++i) {
    Move({540, 700.f + 40 * i});
    Step(1, 1.0 / 60);
  }
  Up({540, 900});
  const float released_at = Pos(s).y;
  const float v0 = s->Velocity().y;
  EXPECT_GT(v0, 1000);
  Step(30, 1.0 / 60);
  EXPECT_GT(Pos(s).y, released_at);
  EXPECT_LT(s->Velocity().y, v0 * 0.5f);
  EXPECT_GT(s->Velocity().y, 0);

  // Pulled below its top edge, an elastic view springs back to the edge.
  s->StopMovement();
  s->Content()->GetTransform().SetAnchoredPosition({0, -200});
  Step(120, 1.0 / 60);
  EXPECT_NEAR(Pos(s).y, 0, 1.0);
  EXPECT_NEAR(s->VerticalNormalizedPosition(), 1, 0.01);  // the top end

  // Clamped views never pass an edge, even while dragged.
  s->SetMovementType(ScrollRect::MovementType::Clamped);
  Down({540, 900});
  Move({540, 880});
  Move({540, 600});
  EXPECT_NEAR(Pos(s).y, 0, 0.01);
  Up({540, 600});

  s->SetVerticalNormalizedPosition(0);  // the bottom end: 2400 hidden units scrolled
  EXPECT_NEAR(Pos(s).y, 2400, 0.01);
}

}  // namespace
