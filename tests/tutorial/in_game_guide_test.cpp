// The in-match guide's cycle and chains on a headless match: the wait and its refresh, SP 0,
// a run under way, the core-run threshold, the Demon's first guides and the keep guide's end,
// the resource notices, the hooks and the end second.
#include <gtest/gtest.h>

#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/field_line_data.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/board/slot_data.h"
#include "client/tutorial/guide/in_game_guide_presenter.h"
#include "platform/engine/game_object.h"
#include "tests/support/match_harness.h"

namespace {

using Runner = InGameGuidePresenter::RunnerGuideType;
using Demon = InGameGuidePresenter::DemonGuideType;

// Sets only the fields these tests vary and leaves the rest at their defaults.
CardData Card(int64_t num, CardCategory category, int32_t credit = 0, std::string style = "",
              ElementType element = ElementType::None) {
  CardData c;
  c.num = num;
  c.cardCategory = category;
  c.credit = credit;
  c.cardStyle = std::move(style);
  c.firewallType = element;
  return c;
}

// Builds an emptied board, a hand of four card widgets and the arrows the guide switches. Tests
// set up the lanes and the hand directly, call ShowGuide or let the timer run, then read the guide
// value and the arrows.
class GuideTest : public ::testing::Test {
 protected:
  explicit GuideTest(RacesType side = RacesType::Runner) : side_(side) {}
  void SetUp() override {
    h.Env().localRaces = side_;
    // The timing tests are written against these numbers: a 15 second wait and an end at second
    // 150. They are in place before the match starts and the guide is initialised.
    h.Env().config["INGAME_GUIDE_APPEAR_SECOND"] = 15;
    h.Env().config["INGAME_GUIDE_END_SECOND"] = 150;
    h.Env().config["RUNNER_NEED_RUN_AP"] = 2;
    h.Start();
    h.Main().Runner().PauseActionTimer(true);
    h.Main().Demon().PauseActionTimer(true);
    // Empty the board the harness may have set up.
    for (int i = 0; i < 5; ++i) {
      // A leftover server or creature would change which guide is chosen, since the tests count on
      // lanes being empty unless they fill them.
      h.Board().GetLine(i)->Treasure = nullptr;
      h.Board().GetLine(i)->Creatures.clear();
    }
    // A Runner hand of four card widgets with their arrows and the Run button's arrow.
    auto* handObject = engine::GameObject::Create("Hand");
    hand = handObject->AddComponent<RunnerHandPresenter>();
    handView = engine::GameObject::Create("HandView", handObject)->AddComponent<RunnerHandView>();
    handView->go_GuideArrow = engine::GameObject::Create("RunArrow", handView->Owner());
    // Arrows start switched off, so one found active later was switched on by the guide.
    handView->go_GuideArrow->SetActive(false);
    hand->RunnerHand = handView;
    for (int i = 0; i < 4; ++i) {
      auto* card = engine::GameObject::Create("Card", handView->Owner())->AddComponent<PlayCardView>();
      card->guideArrow = engine::GameObject::Create("guideArrow", card->Owner());
      card->guideArrow->SetActive(false);
      handView->CardViews.push_back(card);
    }
    // This screen is local to SetUp, so the guide has to keep what it needs from it. The callback
    // captures the fixture and records the last on or off in manaArrow.
    TutorialScreen screen;
    screen.runnerHand = hand;
    screen.setManaGuide = [this](bool on) { manaArrow = on; };
    guide = engine::GameObject::Create("Guide")->AddComponent<InGameGuidePresenter>();
    // The last argument is the option that turns the guide on; GuideOff passes false.
    guide->Init(&h.Main(), screen, true);
    h.Step(2);
  }
  PlayerData& Me() { return h.Main().GetPlayerData(side_); }
  // Stores a copy, so later changes to the argument do not reach the hand. Slots run from 0 to 3,
  // and a slot that was never filled keeps its widget without a card from the test.
  void Hold(int slot, const CardData& c) {
    handView->CardViews[static_cast<size_t>(slot)]->Card = std::make_shared<const CardData>(c);
  }
  bool Arrow(int slot) { return handView->CardViews[static_cast<size_t>(slot)]->guideArrow->ActiveSelf(); }
  bool RunArrow() { return handView->go_GuideArrow->ActiveSelf(); }
  FieldLineData& Line(int i) { return *h.Board().GetLine(i); }
  // Replaces whatever server the lane had. The id is 900 plus the lane, so servers on different
  // lanes never share one.
  void Server(int lane, const CardData& card, int raise = 0, bool active = false, int raiseMax = 5) {
    Line(lane).Treasure = std::make_shared<CreatureSlotData>(card, -1, lane, 900 + lane, &card);
    Line(lane).Treasure->RaiseAmount = raise;
    Line(lane).Treasure->RaiseAmountMax = raiseMax;
    Line(lane).Treasure->IsActive = active;
  }
  // Appends behind the lane's present creatures: the slot index is the count before the push, so
  // the first gets 0 and the next 1.
  void Creature(int lane, ElementType element, bool active) {
    const CardData c = Card(22000201, CardCategory::Creature, 0, "", element);
    auto slot = std::make_shared<CreatureSlotData>(c, static_cast<int>(Line(lane).Creatures.size()), lane, 800, &c);
    slot->IsActive = active;
    Line(lane).Creatures.push_back(slot);
  }
  // Activates the first element slot directly, without playing a card from the hand.
  void ElementSlot(ElementType element) {
    const CardData c = Card(21000101, CardCategory::Element, 0, "", element);
    h.Main().RunnerSlot().ElementSlotDatas[0]->ActiveElement(700, c, 0, &c);
  }

  RacesType side_;
  MatchHarness h;
  RunnerHandPresenter* hand = nullptr;
  RunnerHandView* handView = nullptr;
  InGameGuidePresenter* guide = nullptr;
  bool manaArrow = false;
};

// The first wait ends at 0.5 s, finds SP 0 and arms a new one of 15 s. By the check after 14.8 s
// about 14.9 s of it have passed, and 0.4 s more takes it over. Restoring SP in between does not
// bring the guide forward.
TEST_F(GuideTest, NoSpShowsNothingAndChecksAgainAfterTheWait) {
  Me().actionPoint = 0;
  guide->StandByGuide(0.5);
  h.StepSeconds(0.6);
  EXPECT_EQ(guide->runnerGuide.Value(), Runner::None);
  EXPECT_TRUE(guide->TimerPending()) << "re-armed";
  Me().actionPoint = 5;
  h.StepSeconds(14.8);
  EXPECT_EQ(guide->runnerGuide.Value(), Runner::None) << "the wait is the configured 15 s";
  h.StepSeconds(0.4);
  EXPECT_NE(guide->runnerGuide.Value(), Runner::None) << "an empty board: the run guide";
  EXPECT_TRUE(RunArrow());
}

// The guide is shown first so that the second call has something to take down: the value, the
// arrow on the Run button, and a timer armed in their place.
TEST_F(GuideTest, DuringARunTheGuideIsHiddenAndReArmed) {
  Me().actionPoint = 5;
  guide->ShowGuide();
  ASSERT_EQ(guide->runnerGuide.Value(), Runner::EmptyLine);
  h.Main().SetStateRun(StateRun::Ready);
  guide->ShowGuide();
  EXPECT_EQ(guide->runnerGuide.Value(), Runner::None);
  EXPECT_FALSE(RunArrow());
  EXPECT_TRUE(guide->TimerPending());
}

// Everything but credit is held fixed. At 9 the choice falls back to EmptyLine, as lanes 1 to 4
// are empty; at 10 it becomes CoreCatch, which also counts as important and lights the arrow of
// the card in slot 1.
TEST_F(GuideTest, CoreRunNeedsTenCreditWhenTheLaneHoldsACreature) {
  // The first lane's core has 5 raises, its fire creature is matched by the fire slot, and a
  // run card costing 3 is in hand.
  Server(0, Card(22000101, CardCategory::Core), 5);
  Creature(0, ElementType::Fire, true);
  ElementSlot(ElementType::Fire);
  Hold(1, Card(21000401, CardCategory::Run, 3));
  Me().actionPoint = 5;
  struct Case {
    int credit;
    Runner guide;
  };
  for (const Case c : {Case{9, Runner::EmptyLine}, Case{10, Runner::CoreCatch}}) {
    SCOPED_TRACE(c.credit);
    Me().credit = c.credit;
    guide->ShowGuide();
    EXPECT_EQ(guide->runnerGuide.Value(), c.guide);
    EXPECT_EQ(guide->IsImportantGuide(), c.guide == Runner::CoreCatch);
    EXPECT_EQ(Arrow(1), c.guide == Runner::CoreCatch) << "the run card's arrow";
  }
  // An important guide is refreshed after 0.1 s.
  guide->GuideHideAndStandby();
  // 0.15 s is past the short refresh but far below the normal 15 s wait, so seeing CoreCatch again
  // proves that the short one was used.
  h.StepSeconds(0.15);
  EXPECT_EQ(guide->runnerGuide.Value(), Runner::CoreCatch);
}

// The guide reacts to the message key itself, not to the credit value. No card is put in the hand,
// so it points at the mana button, and it stays without a timer until ActionMana clears the arrow
// and arms one.
TEST_F(GuideTest, NotEnoughMpPointsAtTheManaButtonWithoutAManaSpell) {
  Me().actionPoint = 3;
  h.Main().Message().ShowFloatingText("MSG_ACTION_NOT_ENOUGH_MP");
  h.Step(2);
  EXPECT_EQ(guide->runnerGuide.Value(), Runner::NoMana);
  EXPECT_TRUE(manaArrow);
  EXPECT_FALSE(guide->TimerPending()) << "the next guide comes with the next action";
  guide->ActionMana();
  EXPECT_FALSE(manaArrow);
  EXPECT_TRUE(guide->TimerPending());
}

// The limit is inclusive: 149 still guides, 150 ends it. After that StandByGuide arms nothing, so
// the guide cannot come back through the timer.
TEST_F(GuideTest, TheGuideEndsAtTheEndSecond) {
  h.Main().time = 149;
  h.Step(2);
  EXPECT_FALSE(guide->NoGuide());
  h.Main().time = 150;
  h.Step(2);
  EXPECT_TRUE(guide->NoGuide());
  guide->StandByGuide(0.1);
  EXPECT_FALSE(guide->TimerPending());
}

// An empty screen is enough, because a guide that is switched off ignores both the request to wait
// and the action hook.
TEST(GuideOff, OptionOffStartsNothing) {
  MatchHarness h;
  h.Start();
  auto* guide = engine::GameObject::Create("Guide")->AddComponent<InGameGuidePresenter>();
  guide->Init(&h.Main(), TutorialScreen{}, false);
  guide->StandByGuide(0.1);
  guide->ActionMana();
  EXPECT_TRUE(guide->NoGuide());
  EXPECT_FALSE(guide->TimerPending());
}

class DemonGuideTest : public GuideTest {
 protected:
  DemonGuideTest() : GuideTest(RacesType::Demon) {}
};

// All five lanes hold a server but none has the MANA style. The guide then skips ManaObject and
// ManaActive and goes on to Fortress, whereas the empty board in the next test starts at
// ManaObject.
TEST_F(DemonGuideTest, ServersWithoutAManaTreasurePassTheFirstTwoGuides) {
  Me().actionPoint = 5;
  for (int i = 0; i < 5; ++i) Server(i, Card(22000101, CardCategory::Core));
  guide->ShowGuide();
  EXPECT_EQ(guide->demonGuide.Value(), Demon::Fortress) << "no lane holds a creature yet";
}

// Playing the treasure clears the first guide, and the inactive server then calls for ManaActive.
// The test never sets the slot's IsActive, so it is the ActionActiveObject call that finishes the
// second guide and lets Fortress come up.
TEST_F(DemonGuideTest, ManaTreasureGuideThenItsActivation) {
  Me().actionPoint = 5;
  guide->ShowGuide();
  EXPECT_EQ(guide->demonGuide.Value(), Demon::ManaObject);
  const CardData mana = Card(22000103, CardCategory::Treasure, 0, "MANA");
  Server(1, mana);
  guide->ActionUseCardDemon(&mana);
  EXPECT_EQ(guide->demonGuide.Value(), Demon::None);
  guide->ShowGuide();
  EXPECT_EQ(guide->demonGuide.Value(), Demon::ManaActive);
  guide->ActionActiveObject(mana);
  guide->ShowGuide();
  EXPECT_EQ(guide->demonGuide.Value(), Demon::Fortress) << "both mana guides are done for the match";
}

// The earlier guides are cleared by the setup: an active mana treasure on lane 0 and a creature on
// each lane. With a Trap on lane 1 there are two servers and Keep shows; a third on lane 2 ends
// it, and no other guide takes its place.
TEST_F(DemonGuideTest, KeepGuideStopsAtThreeServers) {
  Me().actionPoint = 5;
  const CardData mana = Card(22000103, CardCategory::Treasure, 0, "MANA");
  Server(0, mana, 0, true);
  for (int i = 0; i < 5; ++i) Creature(i, ElementType::Fire, true);
  Server(1, Card(22000102, CardCategory::Trap));
  guide->ShowGuide();
  EXPECT_EQ(guide->demonGuide.Value(), Demon::Keep) << "two servers, one active";
  Server(2, Card(22000102, CardCategory::Trap));
  guide->ActionRaiseUp();
  guide->ShowGuide();
  EXPECT_EQ(guide->demonGuide.Value(), Demon::None) << "three servers placed, none of them a core to raise";
}

}  // namespace
