#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/input/pointer_input.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/reorderable_list.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Vec2;
using namespace engine::widgets;

namespace {

// A 600 x 500 scroll view at the screen centre (x 240-840, y 710-1210) whose content holds
// rows 100 tall; each row has a handle at its right end and a button over the rest.
class ReorderableListTest : public uitest::UiFixture {
 protected:
  static constexpr float kTop = 1210, kHandleX = 790, kBodyX = 400, kRow = 100;

  void Make(int rows) {
    GameObject* view = ImageBox("view", {540, 960}, {600, 500});
    scroll_ = view->AddComponent<ScrollRect>();
    scroll_->SetHorizontal(false);
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll_->SetInertia(false);
    content_ = Box("Content", {0, 0}, {600, 0}, view);
    content_->GetTransform().SetAnchors({0, 1}, {0, 1});
    content_->GetTransform().SetPivot({0, 1});
    content_->GetTransform().SetAnchoredPosition({0, 0});
    scroll_->SetContent(content_);
    for (int i = 0; i < rows; ++i) {
      // Stacked the wrong way round at first: the list places them.
      GameObject* row = Box(std::string(1, char('A' + i)), {300, 50.f + 100.f * i}, {600, kRow}, content_);
      GameObject* body = ImageBox("Body", {260, 50}, {520, 100}, row);
      body->AddComponent<Button>()->OnClick().Connect([this, i] { taps_.push_back(i); });
      ImageBox("Handle", {560, 50}, {80, 100}, row);
    }
    list_ = content_->AddComponent<ReorderableList>();
    list_->OnReordered().Connect([this](GameObject* row, int from, int to) { moves_.push_back({row->Name(), from, to}); });
    list_->ContentChanged();
    Step();
  }
  // The rows' names in the content's sibling order, shown ones only.
  std::string Order() const {
    std::string s;
    for (GameObject* c : content_->Children())
      if (c->ActiveSelf()) s += c->Name();
    return s;
  }
  std::string ListOrder() const {
    std::string s;
    for (GameObject* r : list_->Rows()) s += r->Name();
    return s;
  }
  // The screen y of a row's middle at place p, with the content unscrolled.
  static float Middle(int p) { return kTop - kRow * (static_cast<float>(p) + 0.5f); }
  // A drag in frames: press, `steps` moves to `to`, release, then time for the eases.
  void DragFrames(Vec2 from, Vec2 to, int steps = 8) {
    Down(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      Move(Vec2::Lerp(from, to, float(i) / steps));
      Step();
    }
    Up(to);
    Step(30);
  }
  float ScreenTop(GameObject* row) const {
    engine::Vec3 c[4];
    row->GetTransform().WorldCorners(c);
    return c[1].y;
  }

  ScrollRect* scroll_ = nullptr;
  GameObject* content_ = nullptr;
  ReorderableList* list_ = nullptr;
  std::vector<int> taps_;
  std::vector<std::tuple<std::string, int, int>> moves_;
};

TEST_F(ReorderableListTest, RowsStackFromTheTopAndTheContentFitsThem) {
  Make(4);
  EXPECT_EQ(ListOrder(), "ABCD");
  EXPECT_FLOAT_EQ(content_->GetTransform().Size().y, 400);
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(ScreenTop(content_->Child(static_cast<size_t>(p))), kTop - kRow * static_cast<float>(p), 0.01) << p;
}

TEST_F(ReorderableListTest, DraggingAHandleMovesTheRowToWhereItIsDropped) {
  struct Case {
    const char* name;
    int from;
    float to_y;
    const char* order;
    int to;  // -1: no reorder reported
  };
  const Case cases[] = {
      {"first to last", 0, Middle(4), "BCDEA", 4},
      {"last to first", 4, Middle(0), "EABCD", 0},
      {"second past the half of the third", 1, Middle(2) - 1, "ACBDE", 2},
      {"second short of the half of the third", 1, Middle(1) - 49, "ABCDE", -1},
      {"in place", 2, Middle(2), "ABCDE", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(5);
    DragFrames({kHandleX, Middle(c.from)}, {kHandleX, c.to_y});
    EXPECT_EQ(Order(), c.order) << "the sibling order is the new order";
    EXPECT_EQ(ListOrder(), c.order);
    if (c.to < 0) EXPECT_TRUE(moves_.empty());
    else ASSERT_EQ(moves_, (std::vector<std::tuple<std::string, int, int>>{{std::string(1, char('A' + c.from)), c.from, c.to}}));
    // Every row has eased into its slot; the dropped one is no longer lifted.
    EXPECT_FALSE(list_->IsAnimating());
    for (int p = 0; p < 5; ++p) {
      GameObject* row = content_->Child(static_cast<size_t>(p));
      EXPECT_NEAR(ScreenTop(row), kTop - kRow * static_cast<float>(p), 0.01) << row->Name();
      EXPECT_FLOAT_EQ(row->GetTransform().LocalScale().x, 1.f);
    }
    EXPECT_TRUE(taps_.empty()) << "a drag is no tap";
    GameObject::Destroy(content_->Parent());
    Step();
    moves_.clear();
  }
}

TEST_F(ReorderableListTest, TheOthersMakeRoomWithAShortEaseWhileTheRowFollowsTheFinger) {
  Make(5);
  GameObject* a = content_->Child(0);
  GameObject* b = content_->Child(1);
  Down({kHandleX, Middle(0)});
  Move({kHandleX, Middle(0) - 20});
  Step();
  EXPECT_EQ(list_->Held(), a);
  EXPECT_NEAR(list_->RowTop(a), 20, 0.01) << "it moves with the finger from where it was pressed";
  EXPECT_EQ(content_->Children().back(), a) << "drawn above the others while held";
  Move({kHandleX, Middle(0) - 60});  // past the half of B
  Step();
  const float b_top = list_->RowTop(b);
  EXPECT_LT(b_top, 100.f);
  EXPECT_GT(b_top, 0.f) << "B is on its way up, not there at once";
  Step(12);  // 0.2 s
  EXPECT_NEAR(list_->RowTop(b), 0, 0.01);
  EXPECT_NEAR(list_->RowTop(a), 60, 0.01);
  EXPECT_EQ(ListOrder(), "BACDE") << "the order read during the drag has A where it would drop";
  Up({kHandleX, Middle(0) - 60});
  Step(12);
  EXPECT_NEAR(list_->RowTop(a), 100, 0.01);
  EXPECT_EQ(Order(), "BACDE");
}

TEST_F(ReorderableListTest, AShortMoveIsATapAndALongPressPicksUpWithoutTapping) {
  Make(3);
  engine::input::PointerInput::Get().Install(*engine_);
  // Under the drag threshold: nothing is picked up and the row's button is tapped.
  Down({kBodyX, Middle(1)});
  Move({kBodyX, Middle(1) - 9});
  Step();
  Up({kBodyX, Middle(1) - 9});
  Step();
  EXPECT_EQ(taps_, std::vector<int>{1});
  EXPECT_EQ(list_->Held(), nullptr);
  // The same on the handle: no pickup.
  Down({kHandleX, Middle(1)});
  Move({kHandleX, Middle(1) - 9});
  Step();
  EXPECT_EQ(list_->Held(), nullptr);
  Up({kHandleX, Middle(1) - 9});
  Step();

  // A long press on the body picks the row up; released unmoved it drops in place, untapped.
  Down({kBodyX, Middle(1)});
  Step(61);
  EXPECT_EQ(list_->Held(), content_->Children().back());
  Up({kBodyX, Middle(1)});
  Step(20);
  EXPECT_EQ(list_->Held(), nullptr);
  EXPECT_EQ(Order(), "ABC");
  EXPECT_EQ(taps_, std::vector<int>{1}) << "the long press was no tap";
  EXPECT_TRUE(moves_.empty());

  // After a long press a drag on the body moves the row.
  Down({kBodyX, Middle(0)});
  Step(61);
  for (int i = 1; i <= 6; ++i) {
    Move({kBodyX, Middle(0) - 40.f * static_cast<float>(i)});
    Step();
  }
  Up({kBodyX, Middle(0) - 240});
  Step(20);
  EXPECT_EQ(Order(), "BCA");
  EXPECT_EQ(taps_, std::vector<int>{1});
}

TEST_F(ReorderableListTest, HiddenRowsAreSkippedAndContentChangedTakesThemIn) {
  Make(4);
  content_->Child(1)->SetActive(false);  // B
  list_->ContentChanged();
  EXPECT_EQ(ListOrder(), "ACD");
  EXPECT_FLOAT_EQ(content_->GetTransform().Size().y, 300);
  EXPECT_NEAR(ScreenTop(content_->Child(2)), kTop - kRow, 0.01) << "C takes B's place";
  // A dragged past C lands between C and D; B stays hidden and out of the shown order.
  DragFrames({kHandleX, Middle(0)}, {kHandleX, Middle(1)});
  EXPECT_EQ(Order(), "CAD");
  EXPECT_EQ(moves_, (std::vector<std::tuple<std::string, int, int>>{{"A", 0, 1}}));
  content_->FindDeep("B")->SetActive(true);
  list_->ContentChanged();
  EXPECT_EQ(ListOrder().size(), 4u);
  EXPECT_EQ(ListOrder(), Order());
  EXPECT_FLOAT_EQ(content_->GetTransform().Size().y, 400);
  EXPECT_FALSE(list_->IsAnimating()) << "placed at once";
}

TEST_F(ReorderableListTest, BodyDragsScrollAndAHeldRowScrollsTheListAtTheEdge) {
  Make(8);  // 800 of content in a 500 view
  const float content_y = content_->GetTransform().AnchoredPosition().y;
  DragFrames({kBodyX, Middle(3)}, {kBodyX, Middle(3) + 150});
  EXPECT_NEAR(content_->GetTransform().AnchoredPosition().y, content_y + 150, 0.01) << "a body drag scrolls";
  EXPECT_EQ(Order(), "ABCDEFGH");
  DragFrames({kBodyX, Middle(3)}, {kBodyX, Middle(3) - 400});  // back to the top (clamped)
  ASSERT_NEAR(content_->GetTransform().AnchoredPosition().y, content_y, 0.01);

  // A held near the bottom edge: the list scrolls to its end, and A drops last.
  Down({kHandleX, Middle(0)});
  Step();
  for (int i = 1; i <= 8; ++i) {
    Move({kHandleX, Middle(0) - (Middle(0) - 720.f) * static_cast<float>(i) / 8.f});
    Step();
  }
  const float early = content_->GetTransform().AnchoredPosition().y;
  Step(120);
  const float scrolled = content_->GetTransform().AnchoredPosition().y;
  EXPECT_GT(scrolled, early);
  EXPECT_NEAR(scrolled, content_y + 300, 0.01) << "as far as the content goes, no further";
  Up({kHandleX, 720});
  Step(30);
  EXPECT_EQ(Order(), "BCDEFGHA");
}

}  // namespace
