// The Runner's and the Demon's requests and the echoes they apply.
#include <gtest/gtest.h>

#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

// The tests drive a side in two ways. CanUseCard and the Action calls judge a request and may
// leave a message when they refuse it, while UseCard, UseFieldObject and the Net calls apply an
// echo directly and must therefore reject bad values themselves.
class SidesTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }
  RunnerModel& Runner() { return h.Main().Runner(); }
  EnterpriseModel& Demon() { return h.Main().Demon(); }
  std::string Floating() { return h.Main().Message().InGameFloatingText; }
  void Equip(int64_t id) {
    ASSERT_TRUE(Runner().ActionUseCard(id, -1, -1));
    h.StepSeconds(0.05);
  }
  MatchHarness h;
};

// Each step mends the cause of the previous refusal and sets up the next one, so the message shows
// which check stopped the card: SP, then the lane, then MP, then the slot lock.
TEST_F(SidesTest, RunnerCardCheckInOrder) {
  auto& r = Runner().Data();
  r.actionPoint = 0;
  EXPECT_FALSE(Runner().CanUseCard(kFire, -1, -1));
  EXPECT_EQ(Floating(), "MSG_ACTION_NOT_ENOUGH_SP");
  r.actionPoint = 5;
  h.Main().BattleField().ReadyRun(2);
  EXPECT_FALSE(Runner().CanUseCard(kFire, 2, -1));
  EXPECT_EQ(Floating(), "MSG_USECARD_LOCK_LINE") << "placement refused before the MP check";
  r.credit = 0;
  // Lane -1 keeps the card off lane 2, which the run has locked, so the check gets as far as MP.
  EXPECT_FALSE(Runner().CanUseCard(kFire, -1, -1));
  EXPECT_EQ(Floating(), "MSG_ACTION_NOT_ENOUGH_MP");
  r.credit = 10;
  h.Main().RunnerSlot().SetSlotLock(true, 10000);
  EXPECT_FALSE(Runner().CanUseCard(kFire, -1, -1));
  EXPECT_EQ(Floating(), "MSG_ACTION_LOCK_RUNNER_SLOT");
  EXPECT_TRUE(Runner().CanUseCard(kPotion, -1, -1) == false) << "potion needs an element equipped";
  // The lock is lifted first so that the Dark card is refused for its element and not for the
  // locked slots.
  h.Main().RunnerSlot().SetSlotLock(false, 0);
  EXPECT_FALSE(Runner().CanUseCard(kDark, -1, -1)) << "no element slot for Dark";
}

TEST_F(SidesTest, FullDeviceSlotsRefuseANewDeviceButDoubleACopy) {
  auto& slots = h.Main().RunnerSlot();
  // The copies get their own ids because a card with the same id would stack on the equipped
  // device instead of filling another slot.
  CardData a = h.Env().cards.at(kTool), b = a, c = a;
  b.num = kTool + 10;
  c.num = kTool + 20;
  slots.AddRunnerSlot(1, a);
  slots.AddRunnerSlot(2, b);
  slots.AddRunnerSlot(3, c);
  EXPECT_TRUE(Runner().CanUseCard(kTool, -1, -1)) << "same id as an equipped device";
  EXPECT_FALSE(Runner().CanUseCard(kFood, -1, -1));
  EXPECT_EQ(Floating(), "MSG_ACTION_FULL_RUNNER_SLOT");
  // The slot model enforces the limit of three itself, so a caller that skips CanUseCard cannot
  // add a fourth device either.
  EXPECT_FALSE(slots.AddRunnerSlot(4, h.Env().cards.at(kFood)));
  EXPECT_EQ(slots.SlotDatas.size(), 3u);
}

TEST_F(SidesTest, HandRotationAfterAPlay) {
  auto& deck = Runner().Data().playDeck.deckCards;
  ASSERT_EQ(deck.size(), 8u);
  // The hand is positions 0 to 3. Playing position 2 brings the card at 4 into the gap, moves 5, 6
  // and 7 down by one and sends the used card to the back at 7.
  const int64_t used = deck[2]->num, next = deck[4]->num;
  const int sp = Runner().Data().actionPoint, mp = Runner().Data().credit;
  Runner().UseCard(77, used, 0, -1, -1);
  // Order is read from indexOrder, looked up by card id. The vector itself is not re-sorted, so
  // deck[5] is still the same card after the play.
  auto order = [&](int64_t id) { return Runner().Data().GetPlayCard(id)->indexOrder; };
  EXPECT_EQ(order(next), 2);
  EXPECT_EQ(order(deck[5]->num), 4);
  EXPECT_EQ(order(deck[6]->num), 5);
  EXPECT_EQ(order(deck[7]->num), 6);
  EXPECT_EQ(order(used), 7);
  EXPECT_EQ(Runner().GetHandDeckCards().size(), 4u);
  EXPECT_EQ(Runner().Data().actionPoint, sp - 1);
  EXPECT_EQ(Runner().Data().credit, mp - 2);
}

TEST_F(SidesTest, EchoesWithBadValuesAreDropped) {
  // One SP value serves as witness for all three Runner echoes below: a card that got through
  // would have paid SP.
  const int sp = Runner().Data().actionPoint;
  Runner().UseCard(1, 99999999, 0, 0, 0);  // no such card
  Runner().UseCard(1, kFire, 0, 7, 0);     // lane out of range
  Runner().UseCard(1, kFire, 424242, -1, -1);  // device that is gone
  EXPECT_EQ(Runner().Data().actionPoint, sp);
  Demon().UseCard(1, kCore, 0, 9, -1);
  Demon().UseFieldObject(ActionSlotType::Active, nullptr);
  EXPECT_FALSE(h.Main().BattleField().NetCreatureReverseSpawn(0, 3));
  EXPECT_FALSE(h.Main().BattleField().NetCreatureReverseSpawn(-4, 0));
  EXPECT_FALSE(h.Main().BattleField().ReadyRun(5));
  h.Main().RunnerSlot().NetDestroySlot({123, 456});
  Runner().GainAccessHand(-3, true);
  Runner().GainAccessHand(6, true);
  // 1 is the instance id sent with the core for lane 9, so finding nothing under it shows that the
  // core was never placed.
  EXPECT_EQ(h.Main().BattleField().GetFieldObjectData(1), nullptr);
  // An element card of no element is ignored on the echo.
  EXPECT_FALSE(h.Main().RunnerSlot().UseCard(5, h.Env().cards.at(kDark), -1, -1));
  EXPECT_TRUE(h.Main().RunnerSlot().GetAllElementSlot().empty());
  // The Demon's copy of the Runner's resources is clamped.
  Runner().Data().SyncAP(-5);
  // The two calls try both ends of the range: -5 is raised to 0 and 1000 is cut to 30.
  Runner().Data().SyncCredit(1000);
  EXPECT_EQ(Runner().Data().actionPoint, 0);
  EXPECT_EQ(Runner().Data().credit, 30);
}

TEST_F(SidesTest, AccessHandPicks) {
  auto& r = Runner().Data();
  // With so long a refresh the SP bar does not fill during the test, so the credit read below
  // comes from the pick alone.
  h.Env().config["AP_REFRESH_TIMER"] = 1'000'000;
  // Picks 0 and 1 give a win point, picks 2 to 4 give one MP less than their number, and 5 and 6
  // give neither.
  struct Case {
    int card;
    int mp, win;
  } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {5, 0, 0}, {6, 0, 0}};
  for (const auto& c : cases) {
    // Both values are reset for each row, so a row reads its own gain and win points do not add up
    // towards the end of the match.
    r.credit = 0;
    r.winPoint = 0;
    Runner().GainAccessHand(c.card, false);
    EXPECT_EQ(r.credit, c.mp) << c.card;
    EXPECT_EQ(r.winPoint, c.win) << c.card;
  }
}

TEST_F(SidesTest, StartRunNeedsTheRunCost) {
  // The cost is changed after Start and still counts, so it is not fixed when the match begins.
  h.Env().config["RUNNER_NEED_RUN_AP"] = 3;
  Runner().Data().actionPoint = 2;
  EXPECT_FALSE(Runner().ActionStartRun(0));
  EXPECT_EQ(h.Main().Message().InGameSystemMsg, "MSG_ACTION_NOT_ENOUGH_SP");
  Runner().Data().actionPoint = 3;
  EXPECT_TRUE(Runner().ActionStartRun(0));
  // The harness returns the echo within the request, so the run has started and the 3 SP are gone
  // when ActionStartRun returns.
  EXPECT_EQ(h.Main().GetStateRun(), StateRun::SelectLine);
  EXPECT_EQ(Runner().Data().actionPoint, 0) << "paid on the echo";
}

TEST_F(SidesTest, ActionLockPausesSpAndCountsDown) {
  Runner().AddLockTimer(1000);
  EXPECT_TRUE(Runner().ActionTimer().IsPausedBy(SpPauseReason::RunnerLock));
  h.StepSeconds(0.5);
  // After 0.5 s about 500 ms remain, and the second lock makes that 1500. At 1.4 s roughly 100 ms
  // are left; had the second lock replaced the first, the timer would already be at 0.
  Runner().AddLockTimer(1000);  // lengthens the remaining time
  h.StepSeconds(1.4);
  EXPECT_GT(Runner().LockTimer(), 0);
  h.StepSeconds(0.2);
  EXPECT_EQ(Runner().LockTimer(), 0);
  EXPECT_FALSE(Runner().ActionTimer().IsPause());
}

TEST_F(SidesTest, DemonKeepLimitAndEventCost) {
  // Refusal texts are shown only to the local player's side, so the Demon must be local for
  // Floating to hold them.
  h.Env().localRaces = RacesType::Demon;
  ASSERT_TRUE(Demon().ActionUseCard(kCore, 0, -1));
  ASSERT_TRUE(Demon().ActionUseCard(kCore, 1, -1));
  // Two cores are already on the board and the limit counts per category, so the third is refused
  // on a free lane while the trap passes there.
  EXPECT_FALSE(Demon().ActionUseCard(kCore, 2, -1));
  EXPECT_EQ(Floating(), "MSG_ACTION_MAX_KEEP_CARD");
  EXPECT_TRUE(Demon().ActionUseCard(kTrap, 2, -1)) << "another category still passes";
  EXPECT_FALSE(h.Main().BattleField().CanSpawnToKeel(CardCategory::Core));

  auto& d = Demon().Data();
  d.AddReduce(CardCategory::ReinForce, 2);  // key 8 applies to every event card, even a Spell
  const int mp = d.credit, sp = d.actionPoint;
  Demon().UseCard(900, kEvent, 0, -1, -1);
  // The event card costs 3 MP and the reduction of 2 leaves 1 to pay. SP is not reduced.
  EXPECT_EQ(d.credit, mp - (3 - 2));
  EXPECT_EQ(d.actionPoint, sp - 1);
  EXPECT_FALSE(Demon().Cooltimer().IsFinishEventCardCooltime(kEvent));
}

TEST_F(SidesTest, DemonObjectActions) {
  h.Env().localRaces = RacesType::Demon;
  ASSERT_TRUE(Demon().ActionUseCard(kFireWall, 0, -1));
  auto unit = h.Main().BattleField().GetCreature(0, 0);
  auto& d = Demon().Data();
  EXPECT_FALSE(Demon().UseObject(unit.get()));

  // Complete needs a fully raised object, on the request and on the echo.
  EXPECT_FALSE(Demon().CompleteObject(unit.get()));
  // The echo repeats the check of the request, so a Complete that arrives too early leaves the
  // object on the board.
  Demon().UseFieldObject(ActionSlotType::Complete, unit.get());
  EXPECT_NE(h.Main().BattleField().GetFieldObjectData(unit->InstantId), nullptr);

  d.AddReduce(CardCategory::Core, 1);  // a raise then costs no MP
  const int mp = d.credit;
  // Two raises bring the creature to full height. Credit stays the same because the reduction
  // covers the whole cost, and a third raise is refused.
  ASSERT_TRUE(Demon().RaiseUpObject(unit.get()));
  ASSERT_TRUE(Demon().RaiseUpObject(unit.get()));
  EXPECT_EQ(d.credit, mp);
  EXPECT_FALSE(Demon().RaiseUpObject(unit.get()));
  EXPECT_EQ(Floating(), "MSG_ACTION_NOT_RAISEUP");
  ASSERT_TRUE(unit->CanComplete());

  h.Main().BattleField().ReadyRun(0);
  EXPECT_FALSE(Demon().DestroyObject(unit.get()));
  EXPECT_EQ(Floating(), "MSG_USECARD_LOCK_LINE");
  // The run opened by ReadyRun is ended before Complete is tried, since lane 0 was locked while it
  // lasted.
  h.Main().SetStateRun(StateRun::End);
  // SP is read again here so that only the cost of Complete is measured, whatever the earlier
  // actions took.
  const int sp = d.actionPoint;
  ASSERT_TRUE(Demon().CompleteObject(unit.get()));
  EXPECT_EQ(d.actionPoint, sp - 1);
  EXPECT_EQ(h.Main().BattleField().GetFieldObjectData(unit->InstantId), nullptr);
}

TEST_F(SidesTest, FloatingTextsGoOnlyToTheSidesOwnPlayer) {
  h.Env().localRaces = RacesType::Runner;
  // Zero SP forces the refusal. The request still returns false; only the text is withheld from
  // the other side's client.
  Demon().Data().actionPoint = 0;
  EXPECT_FALSE(Demon().ActionUseCard(kCore, 0, -1));
  EXPECT_EQ(Floating(), "") << "a Demon request shows nothing on the Runner's client";
}

}  // namespace
