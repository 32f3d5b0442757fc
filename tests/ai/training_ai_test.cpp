// The driver: which side it builds, when it first decides, and that it stops for good.
#include <gtest/gtest.h>

#include "client/ai/training_ai.h"
#include "tests/ai/ai_fixture.h"

namespace {

class TrainingAITest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    actions = std::make_unique<RulesAIActions>(h.Main(), h.Main().Demon());
  }
  TrainingAI::Bindings Bindings() {
    TrainingAI::Bindings b;
    b.actions = actions.get();
    b.battleDialog = &dialog;
    b.random = &rnd;
    b.isMatchSuccess = [this] { return matched; };
    return b;
  }
  // Ticks so far: every tick of an empty Demon board places a creature or retries one.
  int Decisions() const { return actions->useCardCalls; }

  MatchHarness h;
  ScriptedRandom rnd;
  RecordingBattleDialog dialog;
  std::unique_ptr<RulesAIActions> actions;
  bool matched = false;
};

TEST_F(TrainingAITest, SideFollowsTheAccountsRace) {
  const std::pair<RacesType, bool> rows[] = {{RacesType::Runner, true}, {RacesType::Demon, false}};
  for (const auto& [account, demonAI] : rows) {
    h.Env().localRaces = account;
    TrainingAI ai;
    ai.Init(h.Main(), demonAI ? static_cast<PlayerModel&>(h.Main().Demon()) : h.Main().Runner(), Bindings());
    EXPECT_EQ(ai.IsDemonAI(), demonAI);
    EXPECT_EQ(dynamic_cast<BTTrainingDemonAIBlackBoard*>(ai.BlackBoard()) != nullptr, demonAI);
    EXPECT_EQ(dynamic_cast<BTTrainingRunnurAIBlackBoard*>(ai.BlackBoard()) != nullptr, !demonAI);
  }
}

TEST_F(TrainingAITest, FirstDecisionComesFourAndAHalfSecondsAfterTheStart) {
  TrainingAI ai;
  ai.Init(h.Main(), h.Main().Demon(), Bindings());
  h.StepSeconds(2.0);  // the presenter's wait before it starts the AI
  ai.ExecuteAI();
  h.StepSeconds(2.5 - 2.0 / 60.0);
  EXPECT_EQ(Decisions(), 0) << "nothing before 4.5 s";
  h.StepSeconds(3.0 / 60.0);
  EXPECT_EQ(Decisions(), 1);
  h.StepSeconds(2.5);
  EXPECT_EQ(Decisions(), 2) << "then every 2.5 s";
}

TEST_F(TrainingAITest, NoTickAfterDisposeOrOnceAMatchIsFound) {
  {
    TrainingAI ai;
    ai.Init(h.Main(), h.Main().Demon(), Bindings());
    ai.ExecuteAI();
    h.StepSeconds(2.5 - 1.0 / 60.0);
    ai.Dispose();  // the fire due on the next frame is dropped
    h.StepSeconds(10);
    EXPECT_EQ(Decisions(), 0);
    ai.Tick();
    EXPECT_EQ(Decisions(), 0) << "a late fire on a disposed driver does nothing";
  }
  TrainingAI ai;
  ai.Init(h.Main(), h.Main().Demon(), Bindings());
  ai.ExecuteAI();
  matched = true;
  h.StepSeconds(2.6);
  matched = false;
  h.StepSeconds(10);
  EXPECT_EQ(Decisions(), 0) << "the tick that saw a found match stopped the timer for good";
}

}  // namespace
