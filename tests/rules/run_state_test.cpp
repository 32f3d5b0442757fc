// The run-state machine: refusals, the tutorial halt, card use by state, SP speed by state.
#include <gtest/gtest.h>

#include "platform/engine/scheduler.h"
#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

// Every test gets a match that is already started. SetUp is virtual so that a fixture needing
// config in place first can write it and then call Start itself.
class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }
  MatchHarness h;
};

TEST_F(RunStateTest, RefusesRepeatsAndOutOfRangeStates) {
  auto& m = h.Main();
  EXPECT_TRUE(m.SetStateRun(StateRun::Ready));
  EXPECT_FALSE(m.SetStateRun(StateRun::Ready));
  // 30 and -1 lie above and below the states the machine accepts, so the value is checked at both
  // ends. A refused request also leaves the current state alone, which is why Ready still stands
  // at the end.
  EXPECT_FALSE(m.SetStateRun(static_cast<StateRun>(30)));
  EXPECT_FALSE(m.SetStateRun(static_cast<StateRun>(-1)));
  EXPECT_EQ(m.GetStateRun(), StateRun::Ready);
}

TEST_F(RunStateTest, CanUseCardByState) {
  auto& m = h.Main();
  struct Case {
    StateRun state;
    bool can;
  } cases[] = {{StateRun::Ready, true},   {StateRun::EventReady, true}, {StateRun::End, true},
               {StateRun::Cancel, false}, {StateRun::NextMove, false},  {StateRun::BattleFirewall, false},
               {StateRun::None, true}};
  // All rows share one model, so each state is requested from wherever the row before left it. Two
  // neighbouring rows with the same state would have the second refused as a repeat.
  for (const auto& c : cases) {
    m.SetStateRun(c.state);
    EXPECT_EQ(m.CanUseCard(), c.can) << static_cast<int>(c.state);
  }
}

TEST_F(RunStateTest, TutorialHaltAndResume) {
  auto& m = h.Main();
  m.SetTutorial(true);
  int halted = 0;
  // The callback runs in place of the state change: the AccessHand request returns false and
  // raises the counter to 1.
  m.SetPauseStateRun(StateRun::AccessHand, [&] { ++halted; });
  EXPECT_FALSE(m.SetStateRun(StateRun::AccessHand));
  EXPECT_EQ(halted, 1);
  EXPECT_FALSE(m.SetStateRun(StateRun::Ready)) << "halted: every request waits";
  EXPECT_EQ(halted, 1);
  // The halt keeps the latest request, not the one that triggered it. Ready overwrites AccessHand
  // here, without running the callback a second time.
  EXPECT_EQ(m.ResumeStateRun, StateRun::Ready);
  m.SetResumeStateRun();
  EXPECT_EQ(m.GetStateRun(), StateRun::Ready);
}

TEST_F(RunStateTest, GameOverRefusesEverythingOutsideTheTutorialOnly) {
  auto& m = h.Main();
  // The winner is fixed by the first call and can be read at once, while IsGameOver turns true
  // only after a wait on the match clock.
  m.GameOver(RacesType::Demon);
  m.GameOver(RacesType::Runner);  // a second call changes nothing
  EXPECT_EQ(m.WinnerType(), RacesType::Demon);
  // The wait is 1.25 s, so 1.3 s is just enough to pass it.
  h.StepSeconds(1.3);
  ASSERT_TRUE(m.IsGameOver());
  EXPECT_FALSE(m.SetStateRun(StateRun::SelectLine));
}

TEST(RunStateTutorial, GameOverIsNeverSetInTheTutorial) {
  MatchHarness tutorial;
  tutorial.Start();
  tutorial.Main().SetTutorial(true);
  tutorial.Main().GameOver(RacesType::Runner);
  // Two seconds is well past the 1.25 s wait, so a false IsGameOver means the end was dropped and
  // not merely still pending.
  tutorial.StepSeconds(2);
  EXPECT_FALSE(tutorial.Main().IsGameOver());
  EXPECT_TRUE(tutorial.Main().SetStateRun(StateRun::SelectLine));
}

TEST_F(RunStateTest, BattleWithoutDeviceFailsWithinTheSameCall) {
  auto& m = h.Main();
  ASSERT_TRUE(m.Demon().ActionUseCard(kWaterWall, 0, -1));
  ASSERT_TRUE(m.BattleField().ReadyRun(0));
  // Placing the card and readying the run may already have been observed; clearing here makes the
  // count below cover one frame only.
  h.observedStates.clear();
  // The result is true because BattleFirewall itself was accepted. With no element equipped
  // against the Water creature, the model then moves on to FailFirewall before the call returns,
  // so BattleFirewall never reaches an observer.
  EXPECT_TRUE(m.SetStateRun(StateRun::BattleFirewall));
  EXPECT_EQ(m.GetStateRun(), StateRun::FailFirewall);
  h.Step();
  ASSERT_EQ(h.observedStates.size(), 1u);
  EXPECT_EQ(h.observedStates[0], StateRun::FailFirewall) << "observers see only the last state of a frame";
}

// Two clocks' multipliers, read back through their effect on a side's SP clock.
class SpSpeedTest : public RunStateTest {
 protected:
  // This replaces the base SetUp and does not call it, so Start has to be called here, after the
  // config is written.
  void SetUp() override {
    h.Env().config["RUN_SP_INCREASE_ALLOW"] = 1;
    h.Env().config["RUN_SP_INCREASE_PERCENT_RUNNER"] = 50;
    h.Env().config["RUN_SP_INCREASE_PERCENT_DEMON"] = 20;
    h.Start();
  }
};

TEST_F(SpSpeedTest, RunSlowsBothSidesAfterTheDialogueAndRestoresOnce) {
  auto& m = h.Main();
  auto& runner = m.Runner().ActionTimer();
  auto& demon = m.Demon().ActionTimer();
  m.SetStateRun(StateRun::SelectLine);
  // The slowdown comes 2.9 s after SelectLine: at 2.8 s the multiplier is still 0, and at 3.0 s it
  // has been applied. The percentages become negative offsets, 50 giving -0.5 and 20 giving -0.2.
  h.StepSeconds(2.8);
  EXPECT_FLOAT_EQ(runner.multiPly, 0);
  h.StepSeconds(0.2);
  EXPECT_NEAR(runner.multiPly, -0.5, 1e-6);
  EXPECT_NEAR(demon.multiPly, -0.2, 1e-6);
  // An extra-chance pick enters AccessHand twice; the run's end restores too.
  m.SetStateRun(StateRun::AccessHand);
  // A repeated AccessHand would be refused, so another state has to come between the two entries.
  m.SetStateRun(StateRun::SelectAccessIndex);
  m.SetStateRun(StateRun::AccessHand);
  m.SetStateRun(StateRun::End);
  // If both AccessHand entries and End each gave back 0.5, the Runner would finish at -0.5 + 1.5 =
  // 1.0. Zero shows that only the first one restores.
  EXPECT_NEAR(runner.multiPly, 0, 1e-6) << "restored exactly what was taken";
  EXPECT_NEAR(demon.multiPly, 0, 1e-6);
}

TEST_F(SpSpeedTest, RunEndingBeforeTheSlowdownCancelsIt) {
  auto& m = h.Main();
  m.SetStateRun(StateRun::SelectLine);
  h.StepSeconds(1);
  m.SetStateRun(StateRun::End);
  // Four seconds have now passed since SelectLine, more than the 2.9 s wait, so a multiplier of 0
  // means that End cancelled the slowdown.
  h.StepSeconds(3);
  EXPECT_NEAR(m.Runner().ActionTimer().multiPly, 0, 1e-6);
}

TEST(RunStateBattleFlag, BattleFlagPausesSpOutsideBattles) {
  MatchHarness b;
  b.Env().config["BATTLE_SP_INCREASE_ALLOW"] = 1;
  b.Start();
  auto& m = b.Main();
  m.SetStateRun(StateRun::SelectLine);
  b.StepSeconds(3);
  EXPECT_TRUE(m.Runner().ActionTimer().IsPausedBy(SpPauseReason::RunState));
  // With this flag the SP clocks run during a battle, stop again on the move between battles and
  // resume at the server. The checks alternate between the sides because the pause applies to
  // both.
  m.SetStateRun(StateRun::BattleFirewall);
  EXPECT_FALSE(m.Runner().ActionTimer().IsPause());
  m.SetStateRun(StateRun::NextMove);
  EXPECT_TRUE(m.Demon().ActionTimer().IsPause());
  m.SetStateRun(StateRun::AccessServer);
  EXPECT_FALSE(m.Demon().ActionTimer().IsPause());
}

}  // namespace

namespace {

TEST(MatchRootLifetime, NothingRunsOnADestroyedModel) {
  // The engine and the environment are declared outside the inner block so that they outlive the
  // model. The engine can then go on stepping after the model is destroyed.
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  HarnessEnv env;
  env.config["RUN_SP_INCREASE_ALLOW"] = 1;
  {
    SkylatchMain main(env.Bindings());
    main.Init();
    main.LoadPlayer(harness_cards::DemonDeck(env), harness_cards::RunnerDeck(env), 1, 2, AvatarData{500}, true);
    main.Play();
    main.Demon().UseCard(77, harness_cards::kFireWall, 0, 0, -1);
    main.SetStateRun(StateRun::SelectLine);
    main.BattleField().ReadyRun(0);
    main.Runner().AddLockTimer(5000);
    main.RunnerSlot().SetSlotLock(true, 5000);
    main.GameOver(RacesType::Runner);
    // Three frames are only 0.05 s, so the 5 s locks, the slowdown and the game-over wait are all
    // still pending when the block ends.
    e.Step(3, 1.0 / 60);
  }
  // Every wait the model started (avatar, SP clocks, locks, the 2.9 s slowdown, game over)
  // is gone with it; under the sanitizers a stray one would be a use after free.
  e.Step(600, 1.0 / 60);
  // The 600 frames above are 10 s, longer than the 5 s locks, so a callback left behind by any of
  // these waits would have come due before this count.
  EXPECT_EQ(engine::Scheduler::Main().Count(), 0u);
}

}  // namespace

namespace {

TEST(MatchRootBindings, RefusesASetWithABindingLeftOut) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  HarnessEnv env;
  const struct {
    const char* name;
    void (*drop)(MatchEnv&);
  } cases[] = {
      {"charts", [](MatchEnv& b) { b.charts = nullptr; }},   {"session", [](MatchEnv& b) { b.session = nullptr; }},
      {"relay", [](MatchEnv& b) { b.relay = nullptr; }},     {"audio", [](MatchEnv& b) { b.audio = nullptr; }},
      {"clock", [](MatchEnv& b) { b.clock = nullptr; }},     {"account", [](MatchEnv& b) { b.account = nullptr; }},
  };
  for (const auto& c : cases) {
    // Each row starts from a fresh copy, so exactly one binding is null and the error can only be
    // about that one.
    MatchEnv bindings = env.Bindings();
    c.drop(bindings);
    // The exception is caught by hand because its text matters too: it must contain the name of
    // the binding left out.
    try {
      SkylatchMain main(bindings);
      ADD_FAILURE() << c.name << " left out, yet the match root was made";
    } catch (const std::invalid_argument& err) {
      EXPECT_NE(std::string(err.what()).find(c.name), std::string::npos) << err.what();
    }
  }
  // The full set is the control case, showing that the refusals above come from the null pointer
  // and not from the environment.
  EXPECT_NO_THROW(SkylatchMain{env.Bindings()});
}

TEST(MatchRootBindings, ARankedMatchWritesItsEndToTheAccountOnce) {
  MatchHarness h;
  h.Env().matching = true;
  h.Env().account.victoryRewardId = 901;
  h.Start();
  h.Main().GameOver(RacesType::Runner);
  // The second call names another winner but adds no second row. No time is stepped, so the
  // account is written inside GameOver itself and does not wait for the result to show.
  h.Main().GameOver(RacesType::Demon);
  const HarnessAccount& account = h.Env().account;
  ASSERT_EQ(account.statistics.size(), 1u);
  EXPECT_TRUE(account.statistics[0].amIWin);
  EXPECT_TRUE(account.statistics[0].isRunner);
  EXPECT_EQ(account.scores.size(), 1u);
  EXPECT_EQ(account.rewardIds, std::vector<int64_t>{901});
  EXPECT_GT(account.exp, 0);
  EXPECT_GT(account.coins, 0);
}

}  // namespace
