// A whole match played headless through the harness: placement, activation, equipment, runs
// through battles to the server, a failed run, and game over.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/match_harness.h"

namespace {

using namespace harness_cards;

bool Saw(const std::vector<StateRun>& states, StateRun s) {
  return std::find(states.begin(), states.end(), s) != states.end();
}

class ScriptedMatch : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }

  // The Demon places a core and a creature on a lane and activates the creature.
  void DemonBuildsLane(int lane, int64_t creature) {
    ASSERT_TRUE(h.Main().Demon().ActionUseCard(kCore, lane, -1));
    ASSERT_TRUE(h.Main().Demon().ActionUseCard(creature, lane, -1));
    h.Step();
    auto unit = h.Board().GetCreature(lane, 0);
    ASSERT_EQ(unit->LineIndex, lane);
    ASSERT_TRUE(h.Main().Demon().ActiveObject(unit.get()));
    ASSERT_TRUE(unit->IsActive);
  }

  void RunAndWaitForEnd(int lane) {
    ASSERT_TRUE(h.Main().CanUseCard());
    h.observedStates.clear();
    ASSERT_TRUE(h.Main().Runner().ActionStartRun(lane));
    ASSERT_TRUE(h.RunUntil([&] { return h.Board().LockLineIndex() == BattleFieldModel::kNoLine; }, 60));
    h.StepSeconds(0.1);
  }

  MatchHarness h;
};

TEST_F(ScriptedMatch, PlaysThroughBattlesAndFailuresToGameOver) {
  auto& runner = h.Main().Runner().Data();
  auto& demon = h.Main().Demon().Data();

  DemonBuildsLane(0, kFireWall);
  EXPECT_EQ(demon.credit, 10 - 2) << "activation pays the creature's active mana";

  ASSERT_TRUE(h.Main().Runner().ActionUseCard(kFire, -1, -1));
  h.StepSeconds(0.1);  // the card-use queue applies it
  ASSERT_EQ(h.Main().RunnerSlot().GetAllElementSlot().size(), 1u);

  // Run 1: battle with the Fire element, break through, reach the core and score.
  RunAndWaitForEnd(0);
  EXPECT_TRUE(Saw(h.observedStates, StateRun::BattleFirewall));
  EXPECT_TRUE(Saw(h.observedStates, StateRun::SuccessFirewall));
  EXPECT_TRUE(Saw(h.observedStates, StateRun::OpenServer));
  EXPECT_EQ(runner.winPoint, 1);
  EXPECT_EQ(h.Board().GetLine(0)->Treasure, nullptr) << "the opened server leaves the board";
  EXPECT_EQ(h.Board().WaitLineIndex(), 0);

  // Run 2: a Water creature on lane 1 and only Fire equipped: the battle is lost at once.
  DemonBuildsLane(1, kWaterWall);
  RunAndWaitForEnd(1);
  EXPECT_TRUE(Saw(h.observedStates, StateRun::FailFirewall));
  EXPECT_FALSE(Saw(h.observedStates, StateRun::SuccessFirewall));
  EXPECT_EQ(runner.winPoint, 1);
  EXPECT_NE(h.Board().GetLine(1)->Treasure, nullptr) << "a failed run leaves the server";

  // Runs 3 and 4: lanes with a Fire creature (and later a bare core) until MAX_WIN_POINT.
  DemonBuildsLane(2, kFireWall);
  RunAndWaitForEnd(2);
  EXPECT_EQ(runner.winPoint, 2);
  ASSERT_TRUE(h.Main().Demon().ActionUseCard(kCore, 3, -1));
  h.Step();
  h.observedStates.clear();
  ASSERT_TRUE(h.Main().Runner().ActionStartRun(3));
  ASSERT_TRUE(h.RunUntil([&] { return h.Main().GetStateRun() == StateRun::GameOver; }, 60));
  EXPECT_EQ(runner.winPoint, 3);
  EXPECT_EQ(h.Main().WinnerType(), RacesType::Runner);
  EXPECT_TRUE(h.Env().gameEnd);

  // The result shows 1.25 s later on the match clock, and the run state stays put from then on.
  EXPECT_FALSE(h.Main().IsGameOver());
  h.StepSeconds(1.2);
  EXPECT_FALSE(h.Main().IsGameOver());
  h.StepSeconds(0.1);
  EXPECT_TRUE(h.Main().IsGameOver());
  EXPECT_FALSE(h.Main().SetStateRun(StateRun::SelectLine));
}

TEST_F(ScriptedMatch, RunOnEmptyLaneReachesTheAccessHand) {
  h.script.accessHandCard = 3;  // +2 MP
  h.Env().config["AP_REFRESH_TIMER"] = 1'000'000;  // no credit from a full SP bar meanwhile
  const int credit = h.Main().Runner().Data().credit;
  RunAndWaitForEnd(4);
  EXPECT_TRUE(Saw(h.observedStates, StateRun::AccessHand));
  EXPECT_EQ(h.Main().Runner().Data().credit, credit + 2);
}

TEST_F(ScriptedMatch, InactiveCreatureTimesOutAndIsPassed) {
  ASSERT_TRUE(h.Main().Demon().ActionUseCard(kFireWall, 0, -1));
  h.Step();
  RunAndWaitForEnd(0);
  EXPECT_TRUE(Saw(h.observedStates, StateRun::WaitActiveFirewall));
  EXPECT_TRUE(Saw(h.observedStates, StateRun::NotActivePassFirewall));
  EXPECT_EQ(h.Env().passCreatureCount, 1);
}

TEST_F(ScriptedMatch, StopEndsEveryWaitOfTheModel) {
  h.script.battleThinkSeconds = 1000;  // the dialog never answers: only the model's timers act
  DemonBuildsLane(0, kFireWall);
  ASSERT_TRUE(h.Main().Runner().ActionUseCard(kFire, -1, -1));
  h.StepSeconds(0.1);
  ASSERT_TRUE(h.Main().Runner().ActionStartRun(0));
  ASSERT_TRUE(h.RunUntil([&] { return h.Board().IsBattleTimerRunning(); }, 20));
  h.Main().Runner().Data().actionPoint = 0;
  h.Main().Stop();
  const StateRun at = h.Main().GetStateRun();
  h.StepSeconds(30);
  EXPECT_EQ(h.Main().GetStateRun(), at) << "no battle time-out or run step after Stop";
  EXPECT_EQ(h.Main().Runner().Data().actionPoint, 0) << "the SP clock stopped";
}

}  // namespace
