// The recycling list, grid sizers, gauges, toggles, loading bar and colour parser.
#include <gtest/gtest.h>

#include "client/data/debugb.h"

#include "client/framework/UI/effect_components.h"
#include "client/framework/UI/match_clock.h"
#include "client/framework/UI/reuse_component.h"
#include "client/framework/UI/widgets/adjust_grid_cell.h"
#include "client/framework/UI/widgets/arrow_dir_setting.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/UI/widgets/constraint_transform.h"
#include "client/framework/UI/widgets/gauge_slider_with_text.h"
#include "client/framework/UI/widgets/grid_auto_cell_size.h"
#include "client/framework/UI/widgets/ignore_ui_raycast_when_inactive.h"
#include "client/framework/UI/widgets/loading_bar_view.h"
#include "client/framework/UI/widgets/overlap_scroll_rect.h"
#include "client/framework/UI/widgets/pushed_button.h"
#include "client/framework/UI/widgets/slider_text_number.h"
#include "client/framework/UI/widgets/switch_box.h"
#include "client/framework/UI/widgets/text_color_change_by_button.h"
#include "client/framework/UI/widgets/text_flow_view.h"
#include "client/framework/UI/widgets/toggle_box.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/log/log.h"
#include "tests/framework/framework_fixture.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// The tests build small widget trees in code, fill in the public fields that a scene would
// otherwise supply, and check the numbers the widgets then produce. RectObject makes a sized
// object, and the fixture for the recycling list adds a canvas, a scroll area and a record of each
// fill. Some calls act at once, such as the list's Clear or a progress change, while others, such
// as the list's SetCount, show their result after a Step. Where a test steps with its own frame
// time, the checked values follow from that time.
class WidgetTest : public fw_test::FrameworkTest {
 protected:
  GameObject* RectObject(const std::string& name, GameObject* parent, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetSizeDelta(size);
    return o;
  }
};

// 10 items of 100 in a vertical viewport of 250 with 3 views.
class ReuseTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::ui::Canvas>();
    list_ = RectObject("List", canvas_, {400, 250});
    scroll_ = list_->AddComponent<engine::widgets::ScrollRect>();
    scroll_->SetHorizontal(false);
    content_ = GameObject::Create("Content", list_);
    // Stretched over the viewport with its pivot at the top left, so its size delta is the
    // content's height beyond the viewport and item positions run downwards as negative y.
    content_->GetTransform().SetAnchors({0, 0}, {1, 1});
    content_->GetTransform().SetPivot({0, 1});
    content_->GetTransform().SetSizeDelta({0, 0});
    scroll_->SetContent(content_);
    item_ = RectObject("Item", list_, {400, 100});
    reuse_ = list_->AddComponent<ReuseComponent>();
    reuse_->_autoCreateComponent = item_;
    // Keeps the calls in order, so a test can check which item went to which view and also that
    // nothing was filled.
    reuse_->UpdateItem = [this](int d, GameObject* view) { filled_.push_back({d, view}); };
  }
  // Turns a view pointer into its place in the list's pool, or -1 for an object that is not one of
  // its views.
  int SlotOf(GameObject* view) {
    for (size_t i = 0; i < reuse_->ViewCount(); ++i)
      if (reuse_->View(i) == view) return static_cast<int>(i);
    return -1;
  }
  // Drops the earlier fills, moves the content and raises the scroll event by hand, so the list
  // reacts within this call and filled_ holds the result of this move alone. The offset counts
  // downwards from the top of the list.
  void ScrollTo(float offset) {
    filled_.clear();
    content_->GetTransform().SetAnchoredPosition({0, offset});
    scroll_->OnValueChanged().Emit(scroll_->NormalizedPosition());
  }
  GameObject *canvas_, *list_, *content_, *item_;
  engine::widgets::ScrollRect* scroll_;
  ReuseComponent* reuse_;
  std::vector<std::pair<int, GameObject*>> filled_;
};

TEST_F(ReuseTest, WorkedExample) {
  reuse_->SetCount(4);  // before the start: applied right after the views exist
  Step();
  EXPECT_EQ(reuse_->Count(), 4);
  reuse_->SetCount(10);
  Step();
  EXPECT_EQ(reuse_->Count(), 10);
  // Three views of 100 are what it takes to cover the 250 viewport.
  EXPECT_EQ(reuse_->ViewCount(), 3u);
  EXPECT_EQ(reuse_->MaxViewItemCount(), 3);
  // Ten items need 1000, and the stretched content already has the viewport's 250, so the delta is
  // 750.
  EXPECT_FLOAT_EQ(content_->GetTransform().SizeDelta().y, 750);

  ScrollTo(420);
  // 420 / 100 rounds down to item 4 as the first one shown.
  EXPECT_EQ(reuse_->PositionIndex(), 4);
  struct Want {
    int index, slot;
    float y;
  };
  ASSERT_EQ(filled_.size(), 3u);
  // An item's view is its index modulo the 3 views, so 4, 5 and 6 land in slots 1, 2 and 0, and
  // its y is -100 times the index. Views are reused this way without being reordered.
  const Want want[] = {{4, 1, -400}, {5, 2, -500}, {6, 0, -600}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(filled_[i].first, want[i].index);
    EXPECT_EQ(SlotOf(filled_[i].second), want[i].slot);
    EXPECT_FLOAT_EQ(filled_[i].second->GetTransform().AnchoredPosition().y, want[i].y);
  }
  ScrollTo(450);
  EXPECT_TRUE(filled_.empty()) << "scrolling within one item's span fills nothing";
  // The furthest offset, 1000 - 250: items 7, 8 and 9 fill the three views exactly, and item 7
  // sits in slot 7 % 3 = 1.
  ScrollTo(750);
  EXPECT_EQ(reuse_->PositionIndex(), 7);
  EXPECT_EQ(reuse_->GetContext<GameObject>(7), reuse_->View(1));
  // An index outside the list gives null rather than a view.
  EXPECT_EQ(reuse_->GetContext<GameObject>(-1), nullptr);
}

TEST_F(ReuseTest, LastCountWinsAndClearHidesAtOnce) {
  // Creates the views first, so the counts below are applied to an existing pool.
  Step();
  reuse_->SetCount(5);
  reuse_->SetCount(5);
  // Three requests in one frame: the last one decides, even though it is smaller, and the third
  // view stays hidden.
  reuse_->SetCount(2);
  Step();
  EXPECT_EQ(reuse_->Count(), 2);
  int active = 0;
  for (size_t i = 0; i < reuse_->ViewCount(); ++i) active += reuse_->View(i)->ActiveSelf();
  EXPECT_EQ(active, 2);
  // No Step follows, so the views have to be hidden within the call itself. The sizes then fall
  // back to those of a single item, 400 x 100, not to zero.
  reuse_->Clear();
  for (size_t i = 0; i < reuse_->ViewCount(); ++i) EXPECT_FALSE(reuse_->View(i)->ActiveSelf());
  EXPECT_EQ(reuse_->MaxViewItemCount(), 1);
  EXPECT_EQ(content_->GetTransform().SizeDelta(), (Vec2{400, 100}));
}

TEST_F(ReuseTest, AMissingPreloadedViewShowsNothing) {
  // The empty middle reference is index 1, the one named in the log line. The capture has to exist
  // before the Step that sets up the views.
  reuse_->_preloadComponent = {RectObject("a", list_, {400, 100}), engine::Weak<GameObject>{}, RectObject("c", list_, {400, 100})};
  slog::Capture capture;
  Step();
  EXPECT_EQ(capture.Contains("Invalid ReuseComponent [INDEX : 1]"), Debugb::Writes);
  // One bad view disables the whole list: even the two usable ones are not filled.
  reuse_->SetCount(3);
  Step();
  EXPECT_TRUE(filled_.empty());
}

TEST_F(WidgetTest, AdjustGridCellNarrowsUntilThereIsRoom) {
  GameObject* target = RectObject("target", nullptr, {500, 100});
  GameObject* g = GameObject::Create("grid");
  auto* grid = g->AddComponent<engine::widgets::GridLayoutGroup>();
  grid->cell_size = {250, 300};
  grid->spacing = {10, 0};
  auto* adjust = g->AddComponent<AdjustGridCell>();
  adjust->defaultTarget = target;
  adjust->grid = grid;
  adjust->onlyWidth = false;
  adjust->SetResize();
  // The width drops in steps of 10, here six of them from 250 to 190. The height keeps the
  // proportion: 300 x 190 / 250 = 228.
  EXPECT_FLOAT_EQ(grid->cell_size.x, 190);
  EXPECT_FLOAT_EQ(grid->cell_size.y, 228);
  target->GetTransform().SetSizeDelta({100, 100});  // never room: 11 reductions
  // Back to the starting size, because the call narrows whatever size the grid has. The limit on
  // reductions ends the search when nothing fits: 250 - 11 x 10 = 140.
  grid->cell_size = {250, 300};
  adjust->SetResize();
  EXPECT_FLOAT_EQ(grid->cell_size.x, 140);
}

TEST_F(WidgetTest, GridAutoCellSizeKeepsTheRecordedWidthAsCap) {
  GameObject* g = RectObject("grid", nullptr, {620, 400});
  auto* grid = g->AddComponent<engine::widgets::GridLayoutGroup>();
  grid->cell_size = {200, 100};
  grid->spacing = {10, 0};
  auto* sizer = g->AddComponent<GridAutoCellSize>();
  sizer->autoWidth = true;
  sizer->minColsInRow = 3;
  sizer->SetDynamicGrid();
  // Three columns with two gaps of 10 share 620: (620 - 20) / 3 = 200, just the width the grid
  // started with.
  EXPECT_EQ(grid->cell_size, (Vec2{200, 100}));
  g->GetTransform().SetSizeDelta({920, 400});
  // Half a second, enough for several turns of the 0.1 s timer. At 920 the columns could be (920 -
  // 20) / 3 = 300 wide, but the first width of 200 is the upper limit.
  Step(10, 0.05);
  EXPECT_EQ(grid->cell_size, (Vec2{200, 100}));
  // The 0.1 s timer ends with its object.
  const size_t before = engine::Scheduler::Main().Count();
  GameObject::Destroy(g);
  // The scheduler's count has to fall after the object is gone, or its timer would go on running
  // for a destroyed grid.
  Step(3, 0.05);
  EXPECT_LT(engine::Scheduler::Main().Count(), before);
}

TEST_F(WidgetTest, LoadingBarProgress) {
  GameObject* root = GameObject::Create("bar");
  auto* view = root->AddComponent<LoadingBarView>();
  GameObject* slider = GameObject::Create("slider", root);
  view->LoadingBar = slider->AddComponent<engine::widgets::Slider>();
  view->View = root;
  view->Init();
  EXPECT_FALSE(root->ActiveSelf());
  view->SetProgress(50, 100);
  EXPECT_FLOAT_EQ(view->LoadingBar->NormalizedValue(), 0.5f);
  // A total of 0 counts as finished and shows a full bar, so there is no division by zero.
  view->SetProgress(3, 0);
  EXPECT_FLOAT_EQ(view->LoadingBar->NormalizedValue(), 1.f);
}

TEST_F(WidgetTest, HexToColorTable) {
  struct Case {
    const char* text;
    engine::Color want;
  };
  // Eight digits are red, green, blue and alpha, so a final 80 is 128 / 255. Six digits are
  // opaque, and a leading # is optional. Any other length or a character that is not a hex digit
  // gives white: "#1234567" has seven digits.
  const Case cases[] = {{"ff000080", {1, 0, 0, 128 / 255.f}}, {"00ff00", {0, 1, 0, 1}}, {"#31a4df", engine::Color::Rgba8(0x31, 0xa4, 0xdf)},
                        {"", engine::Color::White()},        {"12", engine::Color::White()},  {"zz00ff", engine::Color::White()},
                        {"#1234567", engine::Color::White()}};
  for (const auto& c : cases) {
    const engine::Color got = ColorConvert::HexToColor(c.text);
    EXPECT_NEAR(got.r, c.want.r, 1e-4) << c.text;
    EXPECT_NEAR(got.g, c.want.g, 1e-4) << c.text;
    EXPECT_NEAR(got.b, c.want.b, 1e-4) << c.text;
    EXPECT_NEAR(got.a, c.want.a, 1e-4) << c.text;
  }
}

TEST_F(WidgetTest, GroupedTogglesSwitchWithoutEndingAllOff) {
  GameObject* g = GameObject::Create("group");
  auto* group = g->AddComponent<ToggleBoxGroup>();
  std::vector<ToggleBox*> boxes;
  for (int i = 0; i < 3; ++i) {
    auto* t = GameObject::Create("t" + std::to_string(i), g)->AddComponent<ToggleBox>();
    t->Group = group;
    boxes.push_back(t);
  }
  boxes[0]->SetIsOn(true);
  // Lets the group take in the first toggle before the switch, so that the next change starts from
  // a settled state.
  Step(3);
  boxes[1]->SetIsOn(true);  // a switch: 1 on, then the group turns 0 off
  Step(3);
  EXPECT_FALSE(boxes[0]->IsOn());
  EXPECT_TRUE(boxes[1]->IsOn()) << "the off report of the old toggle must not switch the new one off";
  EXPECT_FALSE(boxes[2]->IsOn());
}

TEST_F(WidgetTest, CountdownsWithAZeroLimitAreDoneAndFullAtOnce) {
  GameObject* o = GameObject::Create("timer");
  auto* circle = o->AddComponent<CircleTimer>();
  circle->Circle = GameObject::Create("circle", o)->AddComponent<engine::ui::Image>();
  // Emptied first, so that the full circle below can only come from StartTimer. No frame runs in
  // between: a zero limit ends within the call.
  circle->Circle->SetFillAmount(0);
  circle->StartTimer(0);
  EXPECT_TRUE(circle->isDone.Value());
  EXPECT_FLOAT_EQ(circle->Circle->FillAmount(), 1.f);

  auto* gauge = o->AddComponent<GaugeSliderWithText>();
  gauge->slider_Gauge = GameObject::Create("slider", o)->AddComponent<engine::widgets::Slider>();
  gauge->StartTimer(0, 0);
  EXPECT_TRUE(gauge->isDone.Value());
  EXPECT_FLOAT_EQ(gauge->slider_Gauge->NormalizedValue(), 1.f);
  Step(3);
}

TEST_F(WidgetTest, ReverseCircleTimerCountsDownInWholeSeconds) {
  GameObject* o = GameObject::Create("timer");
  auto* circle = o->AddComponent<CircleTimer>();
  circle->Circle = GameObject::Create("circle", o)->AddComponent<engine::ui::Image>();
  circle->TxT_Timer = GameObject::Create("text", o)->AddComponent<engine::ui::Text>();
  circle->reverse = true;
  // The limit is in milliseconds, so this is 10 s.
  circle->StartTimer(10000);
  Step(1, 0.5);
  // After 0.5 s there are 9.5 s left, and the text shows the whole seconds, 9. Nine more half
  // seconds make 5 s, which leaves exactly 5.
  EXPECT_EQ(circle->TxT_Timer->GetText(), "9");
  Step(9, 0.5);
  EXPECT_EQ(circle->TxT_Timer->GetText(), "5");
  EXPECT_FALSE(circle->isDone.Value());
  Step(10, 0.5);
  EXPECT_TRUE(circle->isDone.Value());
  EXPECT_EQ(circle->TxT_Timer->GetText(), "0");
  // A reversed timer ends with an empty circle, where the forward one above ends full.
  EXPECT_FLOAT_EQ(circle->Circle->FillAmount(), 0.f);
  circle->StartTimer(10000);
  Step(1, 0.5);
  EXPECT_TRUE(circle->isDone.Value()) << "the count is never reset: a second start ends at once";
}

}  // namespace
