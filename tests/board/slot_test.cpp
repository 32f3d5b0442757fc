// The slot strip: places taken and packed around a dissolve, loads that overlap removals,
// selection, the element panel, the run warning banner, the slot tooltip and buff icon places.
#include <gtest/gtest.h>

#include <cmath>

#include "client/board/slot/buff_icon_view.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/runner_warning_view.h"
#include "client/board/slot/slot_dummy.h"
#include "client/board/slot/slot_tooltip_view.h"
#include "client/board/slot/slot_view.h"
#include "client/rules/board/buff_container_data.h"
#include "client/rules/board/slot_data.h"
#include "platform/task/waits.h"
#include "tests/board/board_fixture.h"

namespace {

using namespace board_test;

// Slot objects built in place of the template, one frame after the ask (as a load is).
class TestStrip : public SlotView {
 public:
  // Stands in for the real load and keeps its timing: the slot does not exist until some time
  // after the ask, so an Add or Remove can come in between.
  task::Task<SlotDummy*> LoadDummy(std::string key, engine::GameObject* parent) override {
    keys.push_back(key);
    // The parent may be destroyed during the wait. A weak handle can notice that, where the raw
    // pointer would be left dangling.
    engine::Weak<engine::GameObject> p(parent);
    co_await task::Delay(loadSeconds, engine::Lifetime::Process());
    engine::GameObject* o = Rect("Slot", p.Get());
    auto* touch = o->AddComponent<engine::ui::Image>();
    SlotDummy* slot = nullptr;
    // The key decides the type, so the tests can tell from the built slot and from keys which
    // side's prefab was asked for.
    if (key.find("Enterprise") != std::string::npos) slot = o->AddComponent<EnterpriseSlotDummy>();
    else slot = o->AddComponent<RunnerSlotDummy>();
    slot->TouchBox = touch;
    co_return slot;
  }
  std::vector<std::string> keys;
  // Slightly more than one frame at 60 frames a second, which is why the tests step three frames
  // before they look. A larger value makes several loads overlap.
  double loadSeconds = 0.02;
};

class SlotStripTest : public BoardTestBase {
 protected:
  void SetUp() override {
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("Strip", root_);
    strip = o->AddComponent<TestStrip>();
    for (int i = 0; i < 3; ++i) strip->SlotPlaces.emplace_back(Rect("Place" + std::to_string(i), o, {100.f + 150 * i, 100}));
    strip->Init(&board, true);
  }
  // All devices share one card, so only instantId tells them apart.
  std::shared_ptr<DeviceSlotData> Device(int64_t instantId) {
    const CardData& card = h.Env().cards.at(harness_cards::kTool);
    return std::make_shared<DeviceSlotData>(instantId, &card, 0, 1);
  }
  // Gives the index of the place whose direct child is this slot's object. -1 stands for several
  // cases alike: the slot is not in the strip, it has no place yet, or it is hidden.
  int PlaceOf(int64_t instantId) {
    for (size_t i = 0; i < strip->SlotPlaces.size(); ++i)
      for (SlotDummy* s : strip->Slots())
        if (s->m_SlotData->InstantId == instantId && s->Owner()->Parent() == strip->SlotPlaces[i].Get() &&
            s->Owner()->ActiveSelf())
          return static_cast<int>(i);
    return -1;
  }
  TestStrip* strip = nullptr;
};

TEST_F(SlotStripTest, MiddleRemovalDissolvesInPlaceThenPacks) {
  auto a = Device(1), b = Device(2), c = Device(3);
  for (auto& d : {a, b, c}) strip->Add(RacesType::Runner, d);
  h.Step(3);
  ASSERT_EQ(strip->Slots().size(), 3u);
  // All three places are taken, so there is no next one and the result is null.
  EXPECT_EQ(strip->GetNextSlotPlace(), nullptr);
  strip->Remove(RacesType::Runner, b);
  h.StepSeconds(1.0);
  EXPECT_EQ(PlaceOf(2), 1) << "dissolving in place";
  EXPECT_EQ(PlaceOf(3), 2);
  EXPECT_EQ(strip->GetNextSlotPlace(), nullptr) << "the dissolving object still counts";
  // The removal is now 1.6 s old and the dissolve is over. The third slot moves from place 2 to
  // place 1, which frees the last place and not the middle one.
  h.StepSeconds(0.6);
  EXPECT_EQ(PlaceOf(2), -1);
  EXPECT_EQ(PlaceOf(3), 1);
  EXPECT_EQ(strip->GetNextSlotPlace(), strip->SlotPlaces[2].Get());
}

TEST_F(SlotStripTest, AddDuringDissolveTakesTheNextPlaceThenPacks) {
  auto a = Device(1), b = Device(2), c = Device(3);
  strip->Add(RacesType::Runner, a);
  strip->Add(RacesType::Runner, b);
  h.Step(3);
  strip->Remove(RacesType::Runner, a);
  h.StepSeconds(0.5);
  // The first slot is still dissolving in place 0, so the new one goes behind the second, to place
  // 2. About 1.75 s after the removal the first is gone, and the others have moved to 0 and 1.
  strip->Add(RacesType::Runner, c);
  h.Step(3);
  EXPECT_EQ(PlaceOf(3), 2);
  h.StepSeconds(1.2);
  EXPECT_EQ(PlaceOf(2), 0);
  EXPECT_EQ(PlaceOf(3), 1);
}

TEST_F(SlotStripTest, OverlappingLoadsKeepOrderAndARemovedLoadIsDropped) {
  // At 0.1 s a load, all the calls below happen before the first object exists.
  strip->loadSeconds = 0.1;
  auto a = Device(1), b = Device(2), c = Device(3);
  strip->Add(RacesType::Runner, a);
  strip->Add(RacesType::Runner, b);
  // The load cannot be called back, so its object must be thrown away on arrival. Otherwise it
  // would take place 0, and the two wanted slots would end at 1 and 2.
  strip->Remove(RacesType::Runner, a);  // before its object exists
  strip->Add(RacesType::Runner, c);
  h.StepSeconds(0.3);
  ASSERT_EQ(strip->Slots().size(), 2u);
  EXPECT_EQ(PlaceOf(2), 0);
  EXPECT_EQ(PlaceOf(3), 1);
  EXPECT_EQ(strip->GetNextSlotPlace(), strip->SlotPlaces[2].Get());
}

TEST_F(SlotStripTest, AFourthDeviceDuringADissolveWaitsUnseenForAPlace) {
  auto a = Device(1), b = Device(2), c = Device(3), d = Device(4);
  for (auto& x : {a, b, c}) strip->Add(RacesType::Runner, x);
  h.Step(3);
  strip->Remove(RacesType::Runner, a);
  // The dissolving slot still holds its place, so the fourth device is in the strip without one.
  // Once the dissolve ends, the second and third move to 0 and 1, and the fourth comes into sight
  // at 2.
  strip->Add(RacesType::Runner, d);
  h.Step(3);
  EXPECT_EQ(PlaceOf(4), -1);
  h.StepSeconds(1.6);
  EXPECT_EQ(PlaceOf(4), 2);
}

TEST_F(SlotStripTest, DemonDeviceBuildsDemonObjectsAndSelectionByInstance) {
  strip->Add(RacesType::Demon, Device(7));
  strip->Add(RacesType::Demon, Device(8));
  h.Step(3);
  ASSERT_EQ(strip->keys.size(), 2u);
  EXPECT_EQ(strip->keys[0], "InGame/FieldObject/EnterpriseSlotDummy.prefab");
  auto slots = strip->Slots();
  // 8 is an instance id and not an index: it belongs to the second slot.
  strip->SelectSlot(8);
  EXPECT_FALSE(slots[0]->IsSelected());
  EXPECT_TRUE(slots[1]->IsSelected());
  strip->SelectSlot(99);
  EXPECT_TRUE(slots[1]->IsSelected()) << "an unknown id changes nothing";
  // -1 clears the selection, unlike other unknown ids, which leave it as it was.
  strip->SelectSlot(-1);
  EXPECT_FALSE(slots[1]->IsSelected());
  // A tap publishes the instance id; a long press opens the card's info at the hand.
  Tap(slots[0]->TouchBox->Owner());
  EXPECT_EQ(board.selectedDevice, 7);
}

class ElementPanelTest : public BoardTestBase {
 protected:
  void SetUp() override {
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("Strip", root_);
    strip = o->AddComponent<SlotView>();
    engine::GameObject* e = Rect("Elements", o);
    panel = e->AddComponent<ElementView>();
    panel->Btn_ShowDetail = Rect("Show", e)->AddComponent<engine::ui::Image>();
    panel->Btn_HideDetail = Rect("Hide", e)->AddComponent<engine::ui::Image>();
    panel->Touch_Show = Rect("Touch", e)->AddComponent<engine::ui::Image>();
    panel->ElementHolder = Rect("Cluster", e);
    // The lists run in parallel: entry i of the holders, open positions, slots and badges belongs
    // to the same element, so all four must have the same length and order.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* holder = Rect("Holder" + std::to_string(i), e);
      panel->SlotHolders.emplace_back(holder);
      panel->movingPosList.emplace_back(Rect("Open" + std::to_string(i), e, {100.f * i, 300}));
      auto* slot = Rect("Slot", holder)->AddComponent<SlotDummy>();
      slot->Active = Rect("Art", slot->Owner())->AddComponent<engine::ui::RawImage>();
      slot->Power = Rect("PowerIcon", slot->Owner())->AddComponent<engine::ui::Image>();
      slot->TouchBox = Rect("TouchBox", slot->Owner())->AddComponent<engine::ui::Image>();
      panel->Slots.emplace_back(slot);
      auto* badge = Rect("Badge", e)->AddComponent<ElementSlotView>();
      badge->img_Element = badge->Owner()->AddComponent<engine::ui::Image>();
      badge->txt_ElementPower = Rect("Power", badge->Owner())->AddComponent<engine::ui::Text>();
      panel->ElementSlotViews.emplace_back(badge);
    }
    for (int i = 0; i < 3; ++i) strip->SlotPlaces.emplace_back(Rect("Place", o, {100.f + 150 * i, 100}));
    // The panel is handed over before Init, since the strip passes element devices on to it.
    strip->ElementView_ = panel;
    strip->Init(&board, true);
  }
  // Starts as a device without a card and becomes an element through ActiveElement, which gives it
  // the card.
  std::shared_ptr<DeviceSlotData> Element(int64_t cardId, int64_t instantId) {
    auto d = std::make_shared<DeviceSlotData>(instantId, nullptr, 0, 1);
    d->ActiveElement(instantId, h.Env().cards.at(cardId), 0);
    return d;
  }
  SlotView* strip = nullptr;
  ElementView* panel = nullptr;
};

TEST_F(ElementPanelTest, BadgeFollowsPowerAndDimsWhenEmptied) {
  auto fire = Element(harness_cards::kFire, 11);
  fire->Power = 3;
  strip->Add(RacesType::Runner, fire);
  h.Step(3);
  auto* badge = panel->ElementSlotViews[0].Get();
  EXPECT_EQ(badge->txt_ElementPower->GetText(), "3");
  EXPECT_FLOAT_EQ(badge->img_Element->Alpha(), 1.f);
  EXPECT_TRUE(panel->Slots[0]->Active->Owner()->ActiveSelf());
  // Only the record is changed and nobody is told. The badge has to pick the new power up in the
  // next frame.
  fire->Power = 5;
  h.Step();
  EXPECT_EQ(badge->txt_ElementPower->GetText(), "5");
  strip->Remove(RacesType::Runner, fire);
  // No frame is stepped after Remove, so the dimming and hiding must happen inside the call.
  EXPECT_FLOAT_EQ(badge->img_Element->Alpha(), 0.25f);
  EXPECT_FALSE(badge->txt_ElementPower->Owner()->ActiveSelf());
  EXPECT_FALSE(panel->Slots[0]->Active->Owner()->ActiveSelf());
  // An emptied slot keeps its record but a long press no longer opens the removed card.
  fire->RemoveElement();
  Press(panel->Slots[0]->TouchBox->Owner(), 1.2);
  EXPECT_TRUE(board.infoShown.empty());
}

TEST_F(ElementPanelTest, ElementsOutsideThePanelAreIgnored) {
  for (ElementType e : {ElementType::Dark, ElementType::None}) {
    auto d = Element(harness_cards::kDark, 12);
    // The type is changed on the record's own card. Neither Dark nor None has a slot in the panel,
    // so adding and removing must both leave without picking a slot or lighting a badge.
    d->Card.firewallType = e;
    strip->Add(RacesType::Runner, d);
    strip->Remove(RacesType::Runner, d);
  }
  h.Step(2);
  for (auto& b : panel->ElementSlotViews) EXPECT_FLOAT_EQ(b->img_Element->Alpha(), 0.25f);
}

TEST_F(ElementPanelTest, OpenTakesThreeTenthsAndBlocksHideMeanwhile) {
  const float x0 = strip->SlotPlaces[0]->GetTransform().LocalPosition().x;
  strip->ShowDetail();
  EXPECT_FALSE(panel->IsShowDetail());
  // Half way through the 0.3 s opening. The detail counts as shown only when the movement has
  // ended, and until then a hide request is dropped, not kept for later.
  h.StepSeconds(0.15);
  strip->HideDetail();  // still opening: does nothing
  EXPECT_TRUE(panel->IsAnimated());
  h.StepSeconds(0.2);
  EXPECT_TRUE(panel->IsShowDetail());
  EXPECT_TRUE(panel->Btn_HideDetail->Owner()->ActiveSelf());
  EXPECT_FALSE(panel->Btn_ShowDetail->Owner()->ActiveSelf());
  EXPECT_FALSE(panel->ElementHolder->ActiveSelf());
  // The strip's places make room by sliding 130 to the left, and closing brings them back to x0.
  EXPECT_NEAR(strip->SlotPlaces[0]->GetTransform().LocalPosition().x, x0 - 130.f, 0.5f);
  strip->HideDetail();
  h.StepSeconds(0.35);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(panel->ElementHolder->ActiveSelf());
  EXPECT_NEAR(strip->SlotPlaces[0]->GetTransform().LocalPosition().x, x0, 0.5f);
}

}  // namespace

namespace {

using namespace board_test;

class RunnerWarningTest : public BoardTestBase {
 protected:
  // The border lies in the content and the content in the window, so hiding the window hides
  // everything, while the scale works on the content alone.
  void SetUp() override {
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("Warning", root_);
    view = o->AddComponent<RunnerWarningView>();
    view->WindowHolder = Rect("Window", o);
    view->ContentHolder = Rect("Content", view->WindowHolder.Get());
    view->boarder = Rect("Border", view->ContentHolder.Get())->AddComponent<engine::ui::Image>();
    view->Init();
  }
  bool Shown() const { return view->WindowHolder->ActiveSelf(); }
  engine::Vec3 Scale() const { return view->ContentHolder->GetTransform().LocalScale(); }
  RunnerWarningView* view = nullptr;
};

TEST_F(RunnerWarningTest, OpensBlinksAndClosesOnTime) {
  EXPECT_FALSE(Shown());
  view->StartWarning();
  EXPECT_TRUE(Shown());
  // Border alpha at each step's end; the scale is whole by 0.25 s.
  const std::vector<std::pair<double, float>> alpha = {{0.3, 0.5f}, {0.6, 0.f}, {0.9, 0.5f}, {1.2, 0.f}, {1.5, 0.5f}, {2.0, 0.5f}};
  double t = 0;
  h.StepSeconds(0.25);
  t = 0.25;
  EXPECT_NEAR(Scale().x, 1.f, 1e-3);
  EXPECT_NEAR(Scale().y, 1.f, 1e-3);
  EXPECT_NEAR(Scale().z, 1.f, 1e-3);
  for (auto [at, a] : alpha) {
    // StepSeconds takes a duration while the table holds times since the start, so t keeps the
    // time already reached. The first step is only 0.05 s, from 0.25 to 0.3.
    h.StepSeconds(at - t);
    t = at;
    EXPECT_NEAR(view->boarder->Alpha(), a, 0.02f) << at;
  }
  h.StepSeconds(2.18 - t);
  EXPECT_TRUE(Shown()) << "still closing";
  EXPECT_LT(Scale().y, 0.5f) << "flattening";
  // This brings the clock to 2.23 s, just past the end at 2.2 s.
  h.StepSeconds(0.05);
  EXPECT_FALSE(Shown()) << "gone 2.2 s after the start";
  EXPECT_EQ(Scale().x, 0.f);
}

// The two sequences do not know of each other. The second starts at 1.0 s, the first one's end at
// 2.2 s still hides the banner, and the second one's end at 3.2 s then finds it hidden already.
TEST_F(RunnerWarningTest, ASecondWarningRunsItsOwnSequence) {
  view->StartWarning();
  h.StepSeconds(1.0);
  view->StartWarning();
  h.StepSeconds(0.5);
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(Scale().x, 1.f, 1e-3) << "the second sequence opened the banner again";
  h.StepSeconds(0.75);  // the first sequence's finish hides the banner
  EXPECT_FALSE(Shown());
  h.StepSeconds(0.97);  // 2.22 s after the second start it hides again
  EXPECT_FALSE(Shown());
}

}  // namespace

namespace {

using namespace board_test;

class SlotTooltipTest : public BoardTestBase {
 protected:
  // A row takes 120 of cell height and 10 of spacing, 130 in all, and the frame starts at 140. The
  // rows are only put under the grid; Init has to collect them into slotviews.
  void SetUp() override {
    BoardTestBase::SetUp();
    engine::GameObject* o = Rect("Tooltip", root_);
    tip = o->AddComponent<RunnerSlotToolTipView>();
    tip->parent = Rect("Parent", o);
    tip->rect_Tooltip = Rect("Frame", tip->parent.Get(), {}, {900, 140});
    engine::GameObject* grid = Rect("Grid", tip->rect_Tooltip.Get(), {}, {900, 1000});
    auto* layout = grid->AddComponent<engine::widgets::GridLayoutGroup>();
    layout->SetCellSize({880, 120});
    layout->spacing = {0, 10};
    tip->gridGroup = layout;
    for (int i = 0; i < 7; ++i) {
      auto* row = Rect("Row" + std::to_string(i), grid)->AddComponent<TooltipSlotView>();
      row->txt_SlotTitle = Rect("Title", row->Owner())->AddComponent<engine::ui::Text>();
      row->txt_SlotDesc = Rect("Desc", row->Owner())->AddComponent<engine::ui::Text>();
    }
    tip->Touch_HideTooltip = Rect("Hide", o)->AddComponent<engine::ui::Image>();
    tip->Init();
  }
  // The card is copied before its level and description are changed, so the environment's table
  // stays intact for the next device.
  std::shared_ptr<DeviceSlotData> Device(int64_t cardId, int64_t instantId, int level, std::string desc) {
    CardData card = h.Env().cards.at(cardId);
    card.level = level;
    card.desc = std::move(desc);
    auto d = std::make_shared<DeviceSlotData>(instantId, &card, 0, 1);
    d->DefaultCard = card;
    return d;
  }
  float Height() const { return tip->rect_Tooltip->GetTransform().SizeDelta().y; }
  RunnerSlotToolTipView* tip = nullptr;
};

TEST_F(SlotTooltipTest, RowsAndFrameFollowTheSlots) {
  ASSERT_EQ(tip->slotviews.size(), 7u);
  EXPECT_FLOAT_EQ(tip->entitySizeY, 130.f);
  EXPECT_FALSE(tip->IsOpen());
  tip->SlotRefresh({Device(harness_cards::kTool, 1, 3, "Opens a port."), Device(harness_cards::kFood, 2, 1, ""),
                    Device(harness_cards::kFire, 3, 2, "Burns.")});
  // The template's height already covers one row, so three rows add two: 140 + 2 * 130 = 400.
  EXPECT_FLOAT_EQ(Height(), 140.f + 2 * 130.f);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(tip->slotviews[i]->Owner()->ActiveSelf(), i < 3) << i;
  EXPECT_EQ(tip->slotviews[0]->txt_SlotTitle->GetText(), "Lv 3 " + h.Env().cards.at(harness_cards::kTool).name);
  EXPECT_EQ(tip->slotviews[0]->txt_SlotDesc->GetText(), "Opens a port.");
  EXPECT_EQ(tip->slotviews[1]->txt_SlotDesc->GetText(), "") << "no description";
  tip->isSoloMatch = [] { return true; };
  // The list shrinks from three rows to one, so the rows filled before must be hidden again. The
  // title loses the card's name as well as its level 3.
  tip->SlotRefresh({Device(harness_cards::kTool, 1, 3, "")});
  EXPECT_EQ(tip->slotviews[0]->txt_SlotTitle->GetText(), "Lv 1") << "a solo match shows every row at level 1";
  EXPECT_FALSE(tip->slotviews[1]->Owner()->ActiveSelf());
  // The formula is not clamped: no rows gives 140 - 130 = 10.
  tip->SlotRefresh({});
  EXPECT_FLOAT_EQ(Height(), 140.f - 130.f) << "an empty list is one row shorter than the template";
}

TEST_F(SlotTooltipTest, APressOnTheHideAreaCloses) {
  tip->ShowTooltip();
  EXPECT_TRUE(tip->IsOpen());
  EXPECT_TRUE(tip->parent->ActiveSelf());
  Tap(tip->Touch_HideTooltip->Owner());
  EXPECT_FALSE(tip->IsOpen());
  EXPECT_FALSE(tip->parent->ActiveSelf());
}

}  // namespace

namespace {

using namespace board_test;

class BuffIconTest : public BoardTestBase {
 protected:
  // The icons start inactive because a place without a buff shows nothing.
  void SetUp() override {
    BoardTestBase::SetUp();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* o = Rect("Icon" + std::to_string(i), root_);
      auto* v = o->AddComponent<BuffIconView>();
      v->icon = o->AddComponent<engine::ui::Image>();
      o->SetActive(false);
      places.push_back(v);
    }
  }
  static BuffData Root(int64_t root, CardCategory category = CardCategory::Spell) {
    BuffData b;
    b.rootID = root;
    b.buffCategory = category;
    return b;
  }
  // Reads isSet before the root, because a freed place may still hold its old root id. Such a
  // place is given as -1.
  std::vector<int64_t> Roots() const {
    std::vector<int64_t> out;
    for (auto* p : places) out.push_back(p->isSet ? p->buffRootID : -1);
    return out;
  }
  std::vector<BuffIconView*> places;
};

// A buff takes the first free place and keeps it. Removing 12 leaves a gap between 11 and 13, and
// the next buff, 15, goes into that gap and not to the end.
TEST_F(BuffIconTest, PlacesFillInOrderAndDoNotShift) {
  for (int64_t r : {11, 12, 13, 14}) BuffIconView::SetBuffIcon(places, Root(r), true);
  EXPECT_EQ(Roots(), (std::vector<int64_t>{11, 12, 13})) << "a fourth buff gets no icon";
  BuffIconView::SetBuffIcon(places, Root(99), false);
  EXPECT_EQ(Roots(), (std::vector<int64_t>{11, 12, 13})) << "removing a root without an icon does nothing";
  BuffIconView::SetBuffIcon(places, Root(12), false);
  EXPECT_EQ(Roots(), (std::vector<int64_t>{11, -1, 13}));
  EXPECT_FALSE(places[1]->Owner()->ActiveSelf());
  BuffIconView::SetBuffIcon(places, Root(15), true);
  EXPECT_EQ(Roots(), (std::vector<int64_t>{11, 15, 13})) << "the freed place is taken again";
}

TEST_F(BuffIconTest, IconSpinsAndPopsToOneAndAHalf) {
  BuffIconView::SetBuffIcon(places, Root(7), true);
  engine::Transform& t = places[0]->Owner()->GetTransform();
  h.StepSeconds(0.15);
  EXPECT_NEAR(t.LocalScale().x, 10.f, 0.5f) << "the pop peaks at 0.15 s";
  // 0.35 s after the start the pop is over, and the icon rests at 1.5 and not at 1.
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.5f);
  // Two turns end at the angle they began with. Adding 360 before fmod keeps a slightly negative
  // angle from giving a negative remainder; 720 becomes 1080 and leaves 0.
  EXPECT_NEAR(std::fmod(t.LocalEuler().z + 360.f, 360.f), 0.f, 1.f) << "two whole turns";
}

}  // namespace
