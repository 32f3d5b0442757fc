// Who frees coroutine frames, and work bound to an object being dropped, not run.
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/task/tasks.h"
#include "tests/platform/task/task_fixture.h"

namespace {

using task_test::FrameProbe;
using task_test::TaskTest;

task::Task<> ProbedDelay(double seconds, bool* resumed, engine::Lifetime owner = engine::Lifetime::Process()) {
  FrameProbe probe;
  co_await task::Delay(seconds, owner);
  *resumed = true;
}

task::Task<> ProbedNested(bool* resumed) {
  FrameProbe probe;
  co_await ProbedDelay(10, resumed);
}

task::Task<> ProbedAwait(task::Task<int> wait, bool* resumed) {
  FrameProbe probe;
  co_await wait;
  *resumed = true;
}

// Holds its own source: a cycle only the shutdown can break.
task::Task<> ProbedSource(task::CompletionSource<int> source, bool* resumed) {
  FrameProbe probe;
  co_await source.Task();
  *resumed = true;
}

// The continuation after a wait owned by an object never runs once the object is gone,
// including when a scene change removes it.
TEST_F(TaskTest, ContinuationIsDroppedAfterItsObjectIsDestroyed) {
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("A", [] { engine::GameObject::Create("Screen"); });
  scenes.Register("B", [] {});
  scenes.LoadSceneNow("A");
  auto* screen = engine::GameObject::FindInWorld("Screen");
  ASSERT_NE(screen, nullptr);

  bool ran = false;
  ProbedDelay(0.5, &ran, screen).Forget();
  bool ran_direct = false;
  auto* other = engine::GameObject::Create("Other");
  ProbedDelay(0.5, &ran_direct, other).Forget();
  EXPECT_EQ(FrameProbe::alive, 2);

  Step(10);
  scenes.LoadScene("B");
  Step();  // the switch destroys "Screen" and "Other"
  Step(40);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(ran_direct);
  EXPECT_EQ(FrameProbe::alive, 0);

  // A wait for a dead owner fails at once.
  auto dead = task::Delay(1, static_cast<engine::GameObject*>(nullptr));
  EXPECT_TRUE(dead.IsCanceled());
}

TEST_F(TaskTest, AbandonedTaskIsFreedAndNeverResumes) {
  bool resumed = false;
  {
    auto t = ProbedNested(&resumed);
    EXPECT_EQ(FrameProbe::alive, 2);
  }  // dropped while both frames wait
  EXPECT_EQ(FrameProbe::alive, 0);
  Step(700);
  EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, EngineShutdownFreesForgottenTasksThatStillWait) {
  bool resumed = false;
  ProbedNested(&resumed).Forget();  // two frames
  ProbedDelay(5, &resumed).Forget();
  task::CompletionSource<int> self_held;
  ProbedSource(self_held, &resumed).Forget();
  {
    task::CompletionSource<int> never;
    ProbedAwait(never.Task(), &resumed).Forget();
    EXPECT_EQ(FrameProbe::alive, 5);
  }  // dropped without completing: its forgotten waiter is freed with it
  EXPECT_EQ(FrameProbe::alive, 4);

  task::CompletionSource<int> pending;  // completed, but the engine stops before the resume pass
  ProbedSource(pending, &resumed).Forget();
  Step(3);
  pending.TrySetResult(1);
  EXPECT_EQ(FrameProbe::alive, 5);

  e.reset();
  EXPECT_EQ(FrameProbe::alive, 0);
  EXPECT_FALSE(resumed);
}

// The last forgotten task ends, and in the same pass another is forgotten: the finished guard of
// the first may only be freed after that, and must not take the new task with it.
TEST_F(TaskTest, ATaskForgottenInThePassWhereTheLastOneEndedStillRuns) {
  bool first = false, second = false;
  ProbedDelay(0, &first).Forget();  // ends in the next pass, before the guard's entry runs
  auto later = task::NextFrame(engine::Lifetime::Process());
  auto forgetter = [](task::Task<> wait, bool* resumed) -> task::Task<> {
    co_await wait;  // resumed by an entry that runs after the guard's
    ProbedDelay(0.5, resumed).Forget();
  }(std::move(later), &second);
  Step();
  ASSERT_TRUE(first);
  EXPECT_EQ(FrameProbe::alive, 1) << "the task forgotten in that pass still waits";
  Step(31);
  EXPECT_TRUE(second);
  EXPECT_EQ(FrameProbe::alive, 0);
}

}  // namespace
