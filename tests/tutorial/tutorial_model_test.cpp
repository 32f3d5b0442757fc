// The tutorial's sequencer and the step tables: waits by timer, the skip threshold, one
// completion per step, the end of the script, the dispatch and the halt states.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/tutorial/tutorial_data_manager.h"
#include "client/tutorial/tutorial_model.h"
#include "client/tutorial/tutorial_steps.h"
#include "platform/engine/game_object.h"
#include "tests/support/match_harness.h"

namespace {

// 1/64 s frames: every wait of the table is a whole number of exact frames away.
constexpr double kFrame = 1.0 / 64.0;

// A timer of 0 means the sequencer's default wait, so cases that don't care about timing use it
// and allow 7 or more frames per step.
TutorialData Step(int64_t num, int32_t timer = 0, TutorialType type = TutorialType::Delay) {
  TutorialData d;
  d.num = num;
  d.timer = timer;
  d.sequenceType = type;
  return d;
}

class TutorialModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Env().localRaces = RacesType::Runner;
    cursor = engine::GameObject::Create("Cursor")->AddComponent<TutorialDataManager>();
  }
  // Starts `steps` with a handler that records each step and keeps its completion.
  void Start(const std::vector<TutorialData>& steps, int64_t skipId = 0) {
    // A case may call this repeatedly: each call builds a new model on the same cursor and depends
    // on StartTutorial to begin again at the first step.
    model = std::make_unique<TutorialModel>(cursor);
    // The handler has to be in place before StartTutorial, which hands out the first step inside
    // the call, before any frame runs.
    model->Init(&h.Main(), [this](TutorialData& s, std::function<void()> done) {
      // The step is copied, so the skip mark is kept as it stood when the step was handed out.
      handed.push_back(s);
      completions.push_back(std::move(done));
    });
    model->StartTutorial(steps, skipId);
  }

  // Declared first and so destroyed last: the model, which was given the harness's match root,
  // goes before it.
  MatchHarness h{kFrame};
  TutorialDataManager* cursor = nullptr;
  std::unique_ptr<TutorialModel> model;
  std::vector<TutorialData> handed;
  // Runs parallel to `handed`: completions[i] finishes handed[i]. Nothing completes by itself; the
  // case decides when.
  std::vector<std::function<void()>> completions;
};

TEST_F(TutorialModelTest, NextStepFollowsAfterTheCompletedStepsTimer) {
  struct Case {
    int32_t timer;
    int frames;  // whole frames of kFrame until the next step is handed out
  };
  // Timers are milliseconds: 250 ms is 0.25 * 64 = 16 frames and 1500 ms is 96. Zero and negative
  // values take the default wait, which is still running after 6 frames (94 ms) and over after 7
  // (109 ms). A timer of 1 ms is over at the first frame.
  for (const Case c : {Case{0, 7}, Case{-5, 7}, Case{1, 1}, Case{250, 16}, Case{1500, 96}}) {
    SCOPED_TRACE(c.timer);
    // The handler appends, so without clearing, the counts below would include the previous case's
    // steps.
    handed.clear();
    completions.clear();
    Start({Step(1, c.timer), Step(2)});
    ASSERT_EQ(handed.size(), 1u);
    completions[0]();
    // For the 1 ms case this is zero frames, so the next check also shows that completing a step
    // does not hand out the following one within the call.
    h.Step(c.frames - 1);
    EXPECT_EQ(handed.size(), 1u) << "one frame early";
    h.Step(1);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].num, 2);
  }
}

TEST_F(TutorialModelTest, StepsBelowTheSkipThresholdAreMarkedSkipped) {
  const int64_t runner = cursor->GetSkipId(RacesType::Runner);
  EXPECT_EQ(runner, 90000000);
  EXPECT_EQ(cursor->GetSkipId(RacesType::Demon), 91000000);
  // A side that is neither Runner nor Demon gets the Demon's threshold.
  EXPECT_EQ(cursor->GetSkipId(RacesType::None), 91000000);
  // The comparison is strict: 89999999 is marked, while 90000000 itself and 90000001 play
  // normally.
  Start({Step(runner - 1), Step(runner), Step(runner + 1)}, runner);
  for (int i = 0; i < 2; ++i) {
    // A skipped step is still handed out and still has to be completed; the mark only tells the
    // handler to pass over it.
    completions.back()();
    h.Step(8);
  }
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_TRUE(handed[0].skip);
  EXPECT_FALSE(handed[1].skip);
  EXPECT_FALSE(handed[2].skip);
}

TEST_F(TutorialModelTest, ASecondCompletionOfOneStepDoesNotSkipTheNext) {
  Start({Step(1), Step(2), Step(3)});
  completions[0]();
  // Both calls fall within one wait. If each advanced the cursor, step 2 would be passed over.
  completions[0]();
  h.Step(8);
  ASSERT_EQ(handed.size(), 2u);
  completions[0]();  // late, after the next step is out
  // Far longer than the default wait of 7 frames, so a stale completion that counted for step 2
  // would have brought out step 3.
  h.Step(30);
  EXPECT_EQ(handed.size(), 2u) << "step 2 is still the current one";
}

TEST_F(TutorialModelTest, LastStepEndsTheScriptAfterItsWait) {
  Start({Step(1), Step(2, 500)});
  completions[0]();
  h.Step(7);
  ASSERT_EQ(handed.size(), 2u);
  completions[1]();
  // The last step's 500 ms are 32 frames, and the end flag may not rise before the last of them.
  h.Step(31);
  EXPECT_FALSE(model->IsEndTutorial.Value());
  h.Step(1);
  EXPECT_TRUE(model->IsEndTutorial.Value());
  h.Step(60);
  EXPECT_EQ(handed.size(), 2u);
}

// With no step to complete, the end flag is never raised, so code waiting for it gets no signal
// from an empty script.
TEST_F(TutorialModelTest, EmptyScriptHandsOutNothingAndDoesNotEnd) {
  Start({});
  h.Step(10);
  EXPECT_TRUE(handed.empty());
  EXPECT_FALSE(model->IsEndTutorial.Value());
}

TEST_F(TutorialModelTest, DisposeStopsTheScriptWhereItIs) {
  Start({Step(1), Step(2)});
  completions[0]();
  // Disposed in the middle of the wait after step 1, which must then neither hand out step 2 nor
  // raise the end flag.
  model->Dispose();
  h.Step(30);
  EXPECT_EQ(handed.size(), 1u);
  EXPECT_FALSE(model->IsEndTutorial.Value());
}

TEST(TutorialStepTables, DispatchByStepType) {
  struct Case {
    int type;
    TutorialStepKind kind;
  };
  // Raw numbers reach values without a named step. The rows sit on both sides of the range edges:
  // 101 to 198 is Focus, 200 to 299 is Halt.
  const Case cases[] = {
      {0, TutorialStepKind::Unhandled},       {1, TutorialStepKind::ActionDemon},
      {2, TutorialStepKind::ActionRunner},    {3, TutorialStepKind::Say},
      {4, TutorialStepKind::Delay},           {5, TutorialStepKind::Unhandled},
      {100, TutorialStepKind::Unhandled},     {101, TutorialStepKind::Focus},
      {134, TutorialStepKind::Focus},         {198, TutorialStepKind::Focus},
      {199, TutorialStepKind::Unhandled},     {200, TutorialStepKind::Halt},
      {299, TutorialStepKind::Halt},          {300, TutorialStepKind::Resume},
      {301, TutorialStepKind::ShowElemental}, {302, TutorialStepKind::Unhandled},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyStep(static_cast<TutorialType>(c.type)), c.kind) << c.type;
}

TEST(TutorialStepTables, HaltStepsNameTheRunStateTheyWaitFor) {
  struct Case {
    TutorialType type;
    StateRun state;
  };
  const Case cases[] = {
      {TutorialType::WaitRunReady, StateRun::Ready},
      {TutorialType::WaitRunAccess, StateRun::Access},
      {TutorialType::WaitRunAccessHand, StateRun::AccessHand},
      {TutorialType::WaitRunAccessServer, StateRun::AccessServer},
      {TutorialType::WaitRunWaitActiveFirewall, StateRun::WaitActiveFirewall},
      {TutorialType::WaitRunBattleFirewall, StateRun::BattleFirewall},
      {TutorialType::WaitRunNextMoving, StateRun::NextMoving},
      {TutorialType::WaitRunEnd, StateRun::End},
      {TutorialType::FocusEnd, StateRun::None},
      {TutorialType::ResumeRun, StateRun::None},
      {static_cast<TutorialType>(250), StateRun::None},  // in range, but names no state
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertStateRun(c.type), c.state) << static_cast<int>(c.type);
  EXPECT_TRUE(EqualState(StateRun::Access, TutorialType::WaitRunAccess));
  // ResumeRun converts to None, yet None does not count as equal to it; otherwise a run with no
  // state would match steps that name none.
  EXPECT_FALSE(EqualState(StateRun::None, TutorialType::ResumeRun));
}

}  // namespace
