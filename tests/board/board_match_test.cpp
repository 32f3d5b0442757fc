// The scripted headless match played through the real board presenter of either side ends
// as it ends with the harness's own board steps.
#include <gtest/gtest.h>

#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/game_object.h"
#include "platform/rx/timers.h"
#include "tests/board/board_doubles.h"
#include "tests/board/walking_avatar.h"
#include "tests/support/scripted_match.h"

namespace {

// Turns forwarding on, so that a run state requested by the presenter reaches the match instead of
// just being listed, and supplies the avatar for which the base returns null.
class MatchManager : public FakeManager {
 public:
  MatchManager(MatchHarness& h) : FakeManager(h), avatar(h) { forward = true; }
  AvatarLink* Avatar() override { return &avatar; }
  WalkingAvatar avatar;
};

struct Outcome {
  bool finished;
  RacesType winner;
  int runnerPoints, demonPoints;
};

Outcome Play(MatchHarness& h) {
  // Played to its end before the winner and the points are read, since these describe the match as
  // it stands at that moment.
  const bool finished = PlayScriptedMatch(h);
  return {finished, h.Main().WinnerType(), h.Main().Runner().Data().winPoint, h.Main().Demon().Data().winPoint};
}

class BoardMatchTest : public ::testing::TestWithParam<RacesType> {};

TEST_P(BoardMatchTest, SameResultThroughTheBoard) {
  Outcome baseline;
  {
    // Has a scope of its own, so this match is torn down before the second one is built; what
    // survives is the plain Outcome.
    MatchHarness plain;
    plain.Env().localRaces = GetParam();
    plain.Env().training = GetParam() == RacesType::Demon;  // a Demon client speaks for the run only in training
    baseline = Play(plain);
  }
  // Two unfinished matches could agree by accident, so the comparison needs a baseline that
  // reached its end.
  ASSERT_TRUE(baseline.finished);

  MatchHarness h;
  h.Env().localRaces = GetParam();
  h.Env().training = GetParam() == RacesType::Demon;
  // From here on the board steps go through the callbacks set below.
  h.externalBoard = true;
  MatchManager manager(h);
  FakeRunnerHand hand;
  auto* object = engine::GameObject::Create("BattleGround");
  // The cast gives both branches a common type; without it the two unrelated presenter pointers
  // could not meet in one conditional expression.
  FieldPresenter* p = GetParam() == RacesType::Runner ? static_cast<FieldPresenter*>(object->AddComponent<RunnerFieldPresenter>())
                                                      : object->AddComponent<EnterpriseFieldPresenter>();
  // Put off until the harness reports the start, so the presenter is not bound to a match that has
  // yet to begin.
  h.onStarted = [&] {
    p->Init(nullptr, &manager, &h.Main());
    p->InitHandPresenter(&hand);
  };
  h.board.stateRun = [p](StateRun s) { p->SetStateRun(s); };
  h.board.openServer = [p](int64_t id) { p->OpenServer(id); };
  h.board.breakFirewall = [p](int lane, int stage, const std::vector<int64_t>& crash, bool runAway) {
    // The step runs as a task of its own: the callback returns at once and nobody waits for the
    // result.
    p->BreakFirewall(nullptr, lane, stage, crash, runAway).Forget();
  };
  const Outcome through = Play(h);
  EXPECT_TRUE(through.finished);
  EXPECT_EQ(through.winner, baseline.winner);
  EXPECT_EQ(through.runnerPoints, baseline.runnerPoints);
  EXPECT_EQ(through.demonPoints, baseline.demonPoints);
  // The run's follow-ups came from the board presenter.
  EXPECT_NE(std::find(manager.requested.begin(), manager.requested.end(), StateRun::End), manager.requested.end());
  EXPECT_NE(std::find(manager.requested.begin(), manager.requested.end(), StateRun::Access), manager.requested.end());
}

// The generator turns the side into the last part of the test name, as in
// Sides/BoardMatchTest.SameResultThroughTheBoard/Demon.
INSTANTIATE_TEST_SUITE_P(Sides, BoardMatchTest, ::testing::Values(RacesType::Runner, RacesType::Demon),
                         [](const auto& side) { return side.param == RacesType::Runner ? "Runner" : "Demon"; });

}  // namespace
