// The card info popups of a training match, opened by long presses on the real templates:
// on the Demon's board its servers and creatures (and the reverse summon from a creature's
// button), the Runner's devices it sees, and the event cards of its hand; on the Runner's board
// the Demon's active objects, its own devices and elements.
#include <gtest/gtest.h>

#include "client/board/hand/enterprise_hand_presenter.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/hand/select_card_info_view.h"
#include "client/board/lane/enterprise_field_dummy.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/board/slot/element_view.h"
#include "client/board/slot/slot_dummy.h"
#include "client/board/slot/slot_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/enterprise_model.h"
#include "client/rules/runner_model.h"
#include "tests/match/flow/demon_training_fixture.h"
#include "tests/match/flow/runner_training_fixture.h"

namespace match_test {
namespace {

// Gives null when the view or its popup object is missing. Open and InfoCard accept that null, so
// a test that asserts Open first may use the pointer afterwards.
SelectCardInfoView* BoardInfo(TowerFieldView* view) {
  return view && view->SelectCardInfoObject ? view->SelectCardInfoObject->GetComponent<SelectCardInfoView>() : nullptr;
}
// Looks at the whole parent chain, so a popup that is switched on under a hidden parent counts as
// closed.
bool Open(SelectCardInfoView* v) { return v && v->Owner()->ActiveInHierarchy(); }
bool Shown(const engine::Weak<engine::widgets::Button>& b) { return b && b->Owner()->ActiveInHierarchy(); }
// -1 stands for no popup or no card bound to it, which matches none of the card ids the tests
// expect.
int64_t InfoCard(SelectCardInfoView* v) { return v && v->m_CardData ? v->m_CardData->num : -1; }

using DemonCardInfoTest = DemonTrainingTest;

TEST_P(DemonCardInfoTest, LongPressesOnTheBoardsObjectsShowTheirCards) {
  // The at(0) throws when the deck has no card of that type, which fails the test here and not
  // later at an empty lane.
  const int64_t core = DeckCards({FieldType::Core}).at(0);
  const int64_t imp = DeckCards({FieldType::Creature}).at(0);
  PlaceFromList(ServerArea(1), core);
  Rich();
  PlaceFromList(FirewallArea(1), imp);
  FieldLineObjectView* lane = view->Line(1);
  // Waits for the models as well as the objects, because a placed object answers touches only once
  // its model has come.
  ASSERT_TRUE(RunUntil([&] { return lane->Server() && lane->Server()->Model() && lane->Firewalls().size() == 1 &&
                                    lane->Firewalls()[0]->Model(); }, 5));
  SelectCardInfoView* info = BoardInfo(view);
  ASSERT_NE(info, nullptr) << "the board carries the card info popup";
  // The board view, and the popup's dim background with it, covers the whole screen.
  engine::Vec3 corners[4];
  info->CloseBackground->Owner()->GetTransform().WorldCorners(corners);
  // Corner 0 is the lower left and corner 2 the upper right, so their differences are the width
  // and height of the screen, 1080 by 1920, within one unit.
  EXPECT_NEAR(corners[2].x - corners[0].x, 1080, 1);
  EXPECT_NEAR(corners[2].y - corners[0].y, 1920, 1);
  // The server and the creature go through the same steps with the same popup, so each round has
  // to close it before the next object can be reached.
  for (FieldObjectView* object : {lane->Server(), lane->Firewalls()[0]}) {
    auto* dummy = dynamic_cast<FieldDummy*>(object);
    ASSERT_TRUE(dummy && dummy->TouchBox);
    ASSERT_TRUE(Reachable(dummy->TouchBox->Owner()));
    ASSERT_TRUE(finger.Hold(dummy->TouchBox->Owner(), 1.2));
    ASSERT_TRUE(Open(info));
    // The expected card is read from the object's own slot data, which lets one check serve both
    // kinds of object.
    EXPECT_EQ(InfoCard(info), object->GetSlotData()->Card.num);
    EXPECT_FALSE(Shown(info->AcceptButton)) << "the information form has no accept";
    ASSERT_TRUE(info->CloseBackground);
    engine::GameObject* dim = info->CloseBackground->Owner();
    // The point lies 3% in from the left edge at half height, beside the popup's panel, so the tap
    // reaches the background and not the panel in front of it.
    ASSERT_TRUE(finger.TapAt(dim, touch::PointIn(dim, 0.03f, 0.5f))) << "the dim background lies over the board";
    EXPECT_FALSE(Open(info));
  }
}

TEST_P(DemonCardInfoTest, ALongPressOnACreaturesButtonOffersTheReverseSummon) {
  const int64_t imp = DeckCards({FieldType::Creature}).at(0);
  PlaceFromList(FirewallArea(3), imp);
  FieldLineObjectView* lane = view->Line(3);
  ASSERT_TRUE(RunUntil([&] { return lane->Firewalls().size() == 1 && lane->Firewalls()[0]->Model(); }, 5));
  auto* creature = dynamic_cast<EnterpriseFieldDummy*>(lane->Firewalls()[0]);
  ASSERT_TRUE(creature && creature->ActiveButton);
  // Being shown is not enough: the button must also be what a touch at its place reaches, or the
  // hold would land on something else.
  ASSERT_TRUE(RunUntil([&] { return Shown(creature->ActiveButton) && touch::Reaches(creature->ActiveButton->Owner()); }, 5))
      << "a creature without raise-ups shows its activate button";
  ASSERT_TRUE(finger.Hold(creature->ActiveButton->Owner(), 1.2));
  SelectCardInfoView* info = BoardInfo(view);
  ASSERT_TRUE(Open(info));
  EXPECT_EQ(InfoCard(info), imp);
  ASSERT_TRUE(Shown(info->AcceptButton)) << "the reverse-summon form of a creature";
  EXPECT_TRUE(Shown(info->CloseButton));
  // The press starts and ends on the activate button, so its release could count as a click. The
  // rules still hold the creature as inactive, which shows that it did not.
  EXPECT_FALSE(Main()->BattleField().GetCreature(3, 0)->IsActive) << "the release after the long press activates nothing";
  ASSERT_TRUE(finger.Tap(info->AcceptButton->Owner()));
  EXPECT_FALSE(Open(info));
  // The popup closes with the tap itself, but the summon is taken back over the following frames:
  // first the creature leaves the rules' lane, then its object leaves the board.
  ASSERT_TRUE(RunUntil([&] { return Line(3).Creatures.empty(); }, 2)) << "the creature is taken back";
  ASSERT_TRUE(RunUntil([&] { return lane->Firewalls().empty(); }, 2));
}

TEST_P(DemonCardInfoTest, ALongPressOnAnEventCardOpensTheHandsCardInfo) {
  auto* hand = dynamic_cast<EnterpriseHandPresenter*>(Match()->IngameUI()->Hand());
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->CardInfoView.Get(), nullptr) << "the Demon hand carries its card info popup";
  // The bar is reached through the hand's own view, and a missing link in that chain ends as null
  // and fails the assertion below.
  EnterpriseSubHandView* bar = hand->enterpriseHand ? hand->enterpriseHand->SubHandView.Get() : nullptr;
  ASSERT_NE(bar, nullptr);
  PlayCardView* card = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    // The loop does not stop at a match, so the last visible card that has data is the one
    // pressed. Hidden views and views without a card are passed over.
    for (PlayCardView* v : bar->GetAllPlayCardView())
      if (v && v->Card && v->Owner()->ActiveInHierarchy()) card = v;
    return card != nullptr;
  }, 2));
  ASSERT_TRUE(Reachable(card->Owner()));
  ASSERT_TRUE(finger.Hold(card->Owner(), 1.2));
  ASSERT_TRUE(Open(hand->CardInfoView.Get()));
  EXPECT_EQ(InfoCard(hand->CardInfoView.Get()), card->CardId());
  // Picking belongs to a short tap, so the same card must stay unmarked after the hold.
  EXPECT_FALSE(card->IsSelect()) << "the long press does not pick";
  engine::GameObject* dim = hand->CardInfoView->CloseBackground->Owner();
  ASSERT_TRUE(finger.TapAt(dim, touch::PointIn(dim, 0.03f, 0.5f)));
  EXPECT_FALSE(Open(hand->CardInfoView.Get()));
}

TEST_P(DemonCardInfoTest, ALongPressOnARunnersDeviceShowsItsCardBesideTheHand) {
  // The Runner equips a device as its AI would, through its model: the first device of its
  // deck is dealt into its hand first.
  RunnerModel& runner = Main()->Runner();
  // Plenty of credit and action points, so that the play below cannot fail on the cost of
  // whichever device the deck holds.
  runner.Data().credit = 20;
  runner.Data().actionPoint = 10;
  int64_t device = -1;
  for (auto& c : runner.Data().playDeck.deckCards)
    if (c && (c->fieldType == FieldType::Tool || c->fieldType == FieldType::Food)) {
      // Swaps places with the card that is first in order. With the device at 7, the card at 0
      // moves to 7 and the device to 0, so no two cards share a place. A device already at 0 stays
      // there.
      for (auto& other : runner.Data().playDeck.deckCards)
        if (other && other->indexOrder == 0) other->indexOrder = c->indexOrder;
      c->indexOrder = 0;
      device = c->num;
      break;
    }
  ASSERT_GT(device, 0) << "the training Runner has a device";
  // A device belongs to no lane, so both positions are -1; a creature's play passes its lane as
  // the first of them.
  ASSERT_TRUE(runner.ActionUseCard(device, -1, -1));
  auto* strip = view->SlotViewObject ? view->SlotViewObject->GetComponent<SlotView>() : nullptr;
  ASSERT_NE(strip, nullptr);
  // The strip follows the model some frames later, and an entry may exist before its slot object
  // does, so both are waited for.
  ASSERT_TRUE(RunUntil([&] { return !strip->Slots().empty() && strip->Slots()[0]; }, 3)) << "the device shows on the strip";
  SlotDummy* slot = strip->Slots()[0];
  ASSERT_TRUE(slot && slot->TouchBox);
  ASSERT_TRUE(Reachable(slot->TouchBox->Owner()));
  ASSERT_TRUE(finger.Hold(slot->TouchBox->Owner(), 1.2));
  SelectCardInfoView* info = BoardInfo(view);
  ASSERT_TRUE(Open(info));
  EXPECT_EQ(InfoCard(info), device);
}

using RunnerCardInfoTest = RunnerTrainingTest;

TEST_P(RunnerCardInfoTest, ItsElementsAndDevicesShowTheirCardsAndAPressElsewhereClosesThem) {
  // Each inner list names one wanted card by its acceptable types: an element, and a device that
  // may be either a tool or a food.
  Deal({{FieldType::Element}, {FieldType::Tool, FieldType::Food}});
  PlayCardView* element = HandCard({FieldType::Element});
  PlayCardView* device = HandCard({FieldType::Tool, FieldType::Food});
  ASSERT_TRUE(element && device) << "the lobby's Runner deck deals an element and a device";
  // The ids are read while the cards are still in the hand, because the views need not show these
  // cards any more once they are played.
  const int64_t elementId = element->CardId(), deviceId = device->CardId();
  Play(element);
  ASSERT_TRUE(RunUntil([&] { return !Main()->RunnerSlot().GetAllElementSlot().empty(); }, 3));
  // Playing the element may have used up action points; they are filled up again so that the
  // device can follow in the same turn.
  Main()->Runner().Data().actionPoint = 10;
  Play(device);
  SlotView* strip = view->SlotViewObject ? view->SlotViewObject->GetComponent<SlotView>() : nullptr;
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !strip->Slots().empty() && strip->Slots()[0]->TouchBox; }, 3));
  SelectCardInfoView* info = BoardInfo(view);
  ASSERT_NE(info, nullptr);

  // The device on the strip.
  engine::GameObject* slot = strip->Slots()[0]->TouchBox->Owner();
  ASSERT_TRUE(Reachable(slot));
  ASSERT_TRUE(finger.Hold(slot, 1.2));
  ASSERT_TRUE(Open(info));
  EXPECT_EQ(InfoCard(info), deviceId);
  // A press on the popup's panel and then one on the top bar: the panel lost its selection.
  ASSERT_TRUE(info->Background);
  // This tap does two things: it shows that a press on the panel keeps the popup open, and it
  // gives the panel the selection that the next press takes away.
  ASSERT_TRUE(finger.Tap(info->Background->Owner()));
  EXPECT_TRUE(Open(info));
  engine::GameObject* bar = Match()->IngameUI()->Owner()->Find("HUD/TopBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(finger.TapAt(bar, touch::PointIn(bar, 0.5f, 0.5f)));
  EXPECT_FALSE(Open(info)) << "a press elsewhere closes it";

  // The element, in the opened element panel.
  ElementView* panel = strip->Elements();
  ASSERT_TRUE(panel && panel->Btn_ShowDetail);
  ASSERT_TRUE(finger.Tap(panel->Btn_ShowDetail->Owner()));
  // The panel keeps its slots in the order of the element's firewall type, so the type of the
  // element just played is the index. The at() below throws if the panel has no slot for it.
  const int e = static_cast<int>(Main()->RunnerSlot().GetAllElementSlot()[0]->Card.firewallType);
  SlotDummy* elementSlot = panel->Slots.at(static_cast<size_t>(e)).Get();
  ASSERT_TRUE(elementSlot && elementSlot->TouchBox);
  // The detail panel needs some frames to open, and the hold works only when its slot is what a
  // touch reaches.
  ASSERT_TRUE(RunUntil([&] { return panel->IsShowDetail() && touch::Reaches(elementSlot->TouchBox->Owner()); }, 2))
      << "the open panel shows its element slots";
  ASSERT_TRUE(finger.Hold(elementSlot->TouchBox->Owner(), 1.2));
  ASSERT_TRUE(Open(info));
  EXPECT_EQ(InfoCard(info), elementId);
}

TEST_P(RunnerCardInfoTest, TheDemonsObjectsShowTheirCardsOnceActive) {
  EnterpriseModel& demon = Main()->Demon();
  demon.Data().credit = 40;
  demon.Data().actionPoint = 10;
  int64_t creatureId = -1;
  // Takes the last creature in the deck without raise-ups; the id stays -1 when there is none, and
  // the assertion below stops the test.
  for (const auto& c : demon.Data().battleDeck.deckCards)
    if (c && c->fieldType == FieldType::Creature && c->raiseUp < 1) creatureId = c->num;
  ASSERT_GT(creatureId, 0);
  ASSERT_TRUE(demon.ActionUseCard(creatureId, 2, -1)) << "the Demon places a creature, as its AI would";
  FieldLineObjectView* lane = view->Line(2);
  ASSERT_TRUE(RunUntil([&] { return lane->Firewalls().size() == 1 && lane->Firewalls()[0]->Model(); }, 5));
  auto* object = dynamic_cast<FieldDummy*>(lane->Firewalls()[0]);
  ASSERT_TRUE(object && object->TouchBox && Reachable(object->TouchBox->Owner()));
  SelectCardInfoView* info = BoardInfo(view);
  // The hold itself succeeds, since the covered object can be touched. Only the popup must stay
  // shut, so that the Runner does not learn the card.
  ASSERT_TRUE(finger.Hold(object->TouchBox->Owner(), 1.2));
  EXPECT_FALSE(Open(info)) << "an object under its cover shows nothing";
  // Activation goes through the Demon's model, as on the opponent's side of a real match; the
  // board view only follows it.
  ASSERT_TRUE(demon.ActiveObject(Main()->BattleField().GetCreature(2, 0).get()));
  ASSERT_TRUE(RunUntil([&] { return Main()->BattleField().GetCreature(2, 0)->IsActive; }, 2));
  // Two more frames after the rules report the creature active, so that the board's object can
  // catch up before it is pressed again.
  Step(2);
  ASSERT_TRUE(finger.Hold(object->TouchBox->Owner(), 1.2));
  ASSERT_TRUE(Open(info));
  EXPECT_EQ(InfoCard(info), creatureId);
  engine::GameObject* dim = info->CloseBackground->Owner();
  ASSERT_TRUE(finger.TapAt(dim, touch::PointIn(dim, 0.03f, 0.5f)));
  EXPECT_FALSE(Open(info));
}

// A parameterised suite runs only when it is instantiated. The single value here runs each Runner
// test once, in English, with the language in the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, RunnerCardInfoTest, ::testing::Values(Const::LANG_ENGLISH), lobby_test::LanguageName);

// The Demon suite needs its own instantiation, because the one above covers only the Runner's
// tests; a further language would have to be added to both.
INSTANTIATE_TEST_SUITE_P(Languages, DemonCardInfoTest, ::testing::Values(Const::LANG_ENGLISH), lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
