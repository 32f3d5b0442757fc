// Tasks: eager start, awaiting, failures, Forget, completion sources, WhenAll.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/task/tasks.h"
#include "tests/platform/task/task_fixture.h"

namespace {

using task_test::FrameProbe;
using task_test::TaskTest;

task::Task<int> Twice(int x, std::vector<std::string>& log) {
  log.push_back("start " + std::to_string(x));
  co_await task::NextFrame(engine::Lifetime::Process());
  log.push_back("resumed " + std::to_string(x));
  co_return x * 2;
}

task::Task<int> Sum(std::vector<std::string>& log) {
  int a = co_await Twice(1, log);
  int b = co_await Twice(2, log);
  co_return a + b;
}

TEST_F(TaskTest, StartsAtOnceAndAwaitsInOrder) {
  std::vector<std::string> log;
  auto t = Sum(log);
  EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));  // ran to its first wait
  Step();
  EXPECT_EQ(log.size(), 3u);  // "resumed 1", then the second child started in the same pass
  EXPECT_FALSE(t.IsDone());
  Step();
  ASSERT_TRUE(t.IsDone());
  EXPECT_EQ(t.Result(), 6);

  auto ready = []() -> task::Task<std::string> { co_return "now"; }();
  EXPECT_TRUE(ready.IsDone());
  EXPECT_EQ(ready.Result(), "now");
}

task::Task<int> FailAfterAFrame(const char* what) {
  co_await task::NextFrame(engine::Lifetime::Process());
  throw std::runtime_error(what);
}

TEST_F(TaskTest, FailureReachesTheAwaiter) {
  std::string caught;
  auto body = [&]() -> task::Task<> {  // named: a coroutine lambda's captures live in the lambda
    try {
      co_await FailAfterAFrame("inner broke");
    } catch (const std::runtime_error& err) {
      caught = err.what();
    }
  };
  auto outer = body();
  Step();
  EXPECT_EQ(caught, "inner broke");
  EXPECT_TRUE(outer.IsDone());
  EXPECT_FALSE(outer.IsFaulted());
}

TEST_F(TaskTest, ForgetLogsFailuresButNotCancellations) {
  slog::Capture capture;
  FailAfterAFrame("forgotten failure").Forget();
  []() -> task::Task<> {
    throw std::runtime_error("failed before any wait");
    co_return;
  }().Forget();
  task::CancellationTokenSource src;
  task::Delay(1, engine::Lifetime::Process(), src.Token()).Forget();
  src.Cancel();
  EXPECT_TRUE(capture.Contains("failed before any wait"));
  Step(2);
  EXPECT_TRUE(capture.Contains("forgotten failure"));
  EXPECT_FALSE(capture.Contains("operation was canceled")) << capture.Text();  // expected: not an error
}

// A predicate made in place inside a co_await must not own what it captures (waits.h).
static_assert(task::detail::SafeInPlacePredicate<decltype([p = static_cast<int*>(nullptr)] { return *p > 0; })>);
static_assert(!task::detail::SafeInPlacePredicate<decltype([p = std::shared_ptr<int>()] { return *p > 0; })>);
static_assert(task::detail::SafeInPlacePredicate<std::function<bool()>&>);

// A member task owned by its component and forgotten, as a popup's purchase runs: its first
// wait is on a flag that a callback may already have set before the wait is reached.
struct Purchase : engine::Component {
  int steps = 0;
  task::Task<> Run(std::shared_ptr<int> written) {
    engine::Weak<Purchase> self(this);
    FrameProbe probe;
    auto was_written = [written] { return *written >= 0; };  // owns a pointer: named (waits.h)
    co_await task::WaitUntil(was_written, self);
    if (!self.Alive()) co_return;
    ++self->steps;
    co_await task::Delay(0.5, self);
    if (self.Alive()) ++self->steps;
  }
};

TEST_F(TaskTest, AForgottenMemberTaskRunsEachStepOnceWhetherItsWaitIsMetBeforeOrLater) {
  for (const bool met_before : {false, true}) {
    SCOPED_TRACE(met_before ? "met before the wait" : "met later");
    auto* p = engine::GameObject::Create("Purchase")->AddComponent<Purchase>();
    auto written = std::make_shared<int>(met_before ? 1 : -1);
    p->Run(written).Forget();
    EXPECT_EQ(p->steps, met_before ? 1 : 0);
    Step(3);
    *written = 1;
    Step(60);
    EXPECT_EQ(p->steps, 2);
    Step(60);
    EXPECT_EQ(p->steps, 2);
    EXPECT_EQ(FrameProbe::alive, 0) << "the forgotten frame freed itself once";
  }
}

TEST_F(TaskTest, CompletionSourceResumesInTheSchedulerPass) {
  task::CompletionSource<int> source;
  std::vector<std::string> log;
  auto body = [&]() -> task::Task<int> {
    int v = co_await source.Task();
    log.push_back("got " + std::to_string(v));
    co_return v;
  };
  auto waiter = body();
  auto second = source.Task();
  EXPECT_TRUE(source.TrySetResult(5));
  EXPECT_FALSE(source.TrySetResult(6));
  EXPECT_TRUE(log.empty());  // not inside the callback that completed it
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"got 5"}));
  EXPECT_EQ(second.Result(), 5);
  auto after = source.Task();  // made after completion: done at once
  EXPECT_EQ(after.Result(), 5);

  task::CompletionSource<> failing;
  auto f = failing.Task();
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("callback failed")));
  Step();
  EXPECT_THROW(f.Result(), std::runtime_error);

  task::CompletionSource<> canceled;
  auto c = canceled.Task();
  canceled.TrySetCanceled();
  Step();
  EXPECT_TRUE(c.IsCanceled());
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndKeepsOrder) {
  std::vector<task::Task<int>> list;
  list.push_back([]() -> task::Task<int> {
    co_await task::Delay(0.1, engine::Lifetime::Process());
    co_return 1;
  }());
  list.push_back([]() -> task::Task<int> { co_return 2; }());
  auto all = task::WhenAll(std::move(list));
  Step(5);
  EXPECT_FALSE(all.IsDone());
  Step(1);
  ASSERT_TRUE(all.IsDone());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

  // A failure does not cut the others short: the slow one still finishes first.
  bool slow_finished = false;
  auto slow = [&]() -> task::Task<> {
    co_await task::Delay(0.5, engine::Lifetime::Process());
    slow_finished = true;
  };
  auto failing = []() -> task::Task<> {
    co_await task::NextFrame(engine::Lifetime::Process());
    throw std::runtime_error("one failed");
  };
  auto mixed = task::WhenAll(slow(), failing());
  Step(2);
  EXPECT_FALSE(mixed.IsDone());
  Step(30);
  EXPECT_TRUE(slow_finished);
  EXPECT_TRUE(mixed.IsFaulted());
}

}  // namespace
