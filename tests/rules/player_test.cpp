// Resources, the SP clock, cooldowns and the card-action queue.
#include <gtest/gtest.h>

#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

// GoogleTest builds a new fixture for each test, so resources, clocks and configuration changes do
// not carry over.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }
  PlayerData& Runner() { return h.Main().Runner().Data(); }
  MatchHarness h;
};

// SP is paid in full or not at all: 3 from 2 is refused and leaves 2. Credit is taken as far as it
// goes: 9 from 4 leaves 0, and a negative amount changes nothing.
TEST_F(PlayerTest, ResourcePaymentsNeverGoNegative) {
  auto& r = Runner();
  r.actionPoint = 2;
  EXPECT_FALSE(r.UseAP(3));
  EXPECT_EQ(r.actionPoint, 2);
  EXPECT_TRUE(r.UseAP(2));
  EXPECT_EQ(r.actionPoint, 0);
  r.credit = 4;
  r.UseCredit(-3);
  EXPECT_EQ(r.credit, 4);
  r.UseCredit(9);
  EXPECT_EQ(r.credit, 0);
  r.AddCredit(100, true, 2);
  EXPECT_EQ(r.credit, 30) << "capped at MAX_CREDIT";
  // The animation count keeps the full 100 although the credit itself stops at 30.
  EXPECT_EQ(r.getAnimManaCount, 100);
  EXPECT_EQ(r.GetManaLine(), 2);
}

TEST_F(PlayerTest, WinPointsCapAtTheConfiguredMaximum) {
  auto& r = Runner();
  h.Env().config["MAX_WIN_POINT"] = 7;
  r.winPoint = 4;
  r.AddWinPoint(2, 1, false);
  EXPECT_EQ(r.winPoint, 6) << "not capped at 5 when the match runs to 7";
  r.AddWinPoint(5, 1, true);
  EXPECT_EQ(r.winPoint, 7);
  EXPECT_TRUE(r.IsGetCoreKeepAccess());
  // With the entry gone the cap is 5, so 4 + 2 gives 5, where the configured 7 let the same sum
  // reach 6.
  h.Env().config.erase("MAX_WIN_POINT");
  r.winPoint = 4;
  r.AddWinPoint(2, 0, false);
  EXPECT_EQ(r.winPoint, 5) << "without a configured value the old cap holds";
}

TEST_F(PlayerTest, ReductionsByCategoryKey) {
  auto& r = Runner();
  // One reduction stored under ReinForce is read back through three categories, while Tool gets
  // none.
  r.AddReduce(CardCategory::ReinForce, 2);
  for (auto cat : {CardCategory::ReinForce, CardCategory::Dominent, CardCategory::Fortify})
    EXPECT_EQ(r.GetCreditReduce(cat), 2);
  EXPECT_EQ(r.GetCreditReduce(CardCategory::Tool), 0);
  r.AddReduce(CardCategory::Element, 1);
  // The kFire card costs 1 without the reduction and 0 with it. It is fetched again for each
  // check, after the change.
  EXPECT_EQ(r.GetPlayCard(kFire)->GetTotalMana(), 0);
  EXPECT_EQ(r.GetPlayCard(kLight)->GetTotalMana(), 1);
  r.RemoveReduce(CardCategory::Element);
  EXPECT_EQ(r.GetPlayCard(kFire)->GetTotalMana(), 1);
}

TEST_F(PlayerTest, SpStepsOnePerFrameAfterALongFrameAndRefillsMpWhenFull) {
  auto& r = Runner();
  r.actionPoint = 0;
  h.StepSeconds(0.5);
  h.Step(1);
  // One long frame spanning three refresh intervals.
  const int before = r.actionPoint;
  engine::Engine* e = engine::Engine::Current();
  // 3.2 s in a single frame holds three intervals of one second. They are not paid together: the
  // SP reads 1, 2 and 3 higher after the three short frames that follow.
  e->Step(1, 3.2);
  e->Step(1, 1.0 / 60);  // the watch sees the new tick
  const int after1 = r.actionPoint;
  e->Step(1, 1.0 / 60);
  const int after2 = r.actionPoint;
  e->Step(1, 1.0 / 60);
  const int after3 = r.actionPoint;
  EXPECT_EQ(after1 - before, 1);
  EXPECT_EQ(after2 - before, 2);
  EXPECT_EQ(after3 - before, 3);

  r.actionPoint = r.actionPointMax;
  r.credit = 0;
  // Three one-second intervals fit in 3.05 s, so the credit goes from 0 to 3 while the SP is full.
  h.StepSeconds(3.05);
  EXPECT_EQ(r.credit, 3) << "each interval at full SP adds overActionCredit";
  EXPECT_EQ(r.overActionPointMax, 1000 * 10000);
}

TEST_F(PlayerTest, PauseReasonsDoNotResumeEachOther) {
  auto& clock = h.Main().Runner().ActionTimer();
  h.StepSeconds(1);
  clock.SetPause(SpPauseReason::RunState, true);
  const int64_t frozen = clock.Tick();
  // Two reasons now hold the clock, and lifting one leaves it paused. If it ran, the 2 s below
  // would add about 2e7 ticks, far outside the tolerance.
  clock.SetPause(SpPauseReason::RunnerLock, true);
  clock.SetPause(SpPauseReason::RunState, false);  // the run rules resume: the lock still holds
  h.StepSeconds(2);
  EXPECT_TRUE(clock.IsPause());
  EXPECT_NEAR(static_cast<double>(clock.Tick() - frozen), 0, 0.03 * 1e7);
  clock.SetPause(SpPauseReason::RunnerLock, false);
  h.StepSeconds(1);
  EXPECT_NEAR(static_cast<double>(clock.Tick() - frozen), 1e7, 0.05 * 1e7) << "continues from the paused value";
}

TEST_F(PlayerTest, SpeedMultiplierAddsItsShare) {
  auto& clock = h.Main().Demon().ActionTimer();
  h.StepSeconds(0.1);
  const int64_t t0 = clock.Tick();
  // 50 adds half of the normal speed: 2 s at 1.5 times 1e7 ticks a second is 3e7.
  h.Main().Demon().AdjustAPRegenBuff(50);
  h.StepSeconds(2);
  EXPECT_NEAR(static_cast<double>(clock.Tick() - t0), 3e7, 0.05 * 1e7);
}

TEST_F(PlayerTest, EventCooldownsFromConfiguration) {
  auto& cool = h.Main().Demon().Cooltimer();
  ASSERT_FALSE(cool.EventCardCooltimers().empty());
  EXPECT_FLOAT_EQ(cool.EventCardCooltimers()[0]->maxTime, 2.0f) << "2500 ms gives whole seconds";
  EXPECT_TRUE(cool.IsFinishEventCardCooltime(999));
  cool.ActiveEventCardCooltime(kEvent);
  EXPECT_FALSE(cool.IsFinishEventCardCooltime(kEvent));
  // The cooldown lasts 2 s, so 1.9 s leaves it running and 2.1 s in total ends it.
  h.StepSeconds(1.9);
  EXPECT_FALSE(cool.IsFinishEventCardCooltime(kEvent));
  h.StepSeconds(0.2);
  EXPECT_TRUE(cool.IsFinishEventCardCooltime(kEvent));
}

TEST(CooltimeModelTest, TwoCopiesShareTheFirstCooldown) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  CooltimeModel cool;
  auto a = std::make_shared<CardData>();
  a->num = 5;
  // The same card twice gives two timers with one num. Activating 5 starts the first of them and
  // leaves the second finished.
  cool.Load({a, a});
  cool.ActiveEventCardCooltime(5);
  EXPECT_FALSE(cool.EventCardCooltimers()[0]->IsFinish());
  EXPECT_TRUE(cool.EventCardCooltimers()[1]->IsFinish());
  e.Step(1, 0.02);
  EXPECT_TRUE(cool.EventCardCooltimers()[0]->IsFinish()) << "a max time of 0 finishes at the first step";
}

TEST(ActionCardModelTest, QueueOrder) {
  ActionCardModel q;
  EXPECT_EQ(q.GetFirstAction(), nullptr);
  // Removing from an empty queue does nothing.
  q.RemoveFirstAction();
  int added = 0;
  q.onAdd = [&](const ActionUseCardData&) { ++added; };
  q.AddActionCard(RacesType::Runner, 1, CardActionType::UseCardAction, 0, 0, 0, nullptr, nullptr);
  q.AddActionCard(RacesType::Runner, 2, CardActionType::TrapAction, -1, -1, 4, nullptr, nullptr);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(q.GetFirstAction()->cardID, 1);
  q.RemoveFirstAction();
  // Entries leave in the order they were added; the second is now in front, recognised by its
  // touchSlotID of 4.
  EXPECT_EQ(q.GetFirstAction()->touchSlotID, 4);
}

}  // namespace
