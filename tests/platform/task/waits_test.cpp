// Delays, frame waits and cancellation, pinned to the frame.
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/timers.h"
#include "platform/task/tasks.h"
#include "platform/tween/stream.h"
#include "tests/platform/task/task_fixture.h"

namespace {

using task_test::TaskTest;

// Records the frame the continuation ran in and how the wait ended.
struct Outcome {
  std::optional<int64_t> frame;
  bool canceled = false;
};

task::Task<> Record(std::function<task::Task<>()> wait, Outcome& out) {
  try {
    co_await wait();
    out.frame = engine::Time::FrameCount();
  } catch (const task::OperationCanceled&) {
    out.canceled = true;
    out.frame = engine::Time::FrameCount();
  }
}

TEST_F(TaskTest, WaitsEndOnTheDocumentedFrame) {
  struct Case {
    const char* name;
    std::function<task::Task<>()> wait;
    int64_t frames_after;  // counted from the starting frame N
  };
  std::vector<Case> cases{
      {"Delay(0.5)", [] { return task::Delay(0.5, engine::Lifetime::Process()); }, 30},
      {"Delay(1/60)", [] { return task::Delay(1.0 / 60.0, engine::Lifetime::Process()); }, 1},
      {"Delay(0)", [] { return task::Delay(0, engine::Lifetime::Process()); }, 1},
      {"Delay(-1)", [] { return task::Delay(-1, engine::Lifetime::Process()); }, 1},
      {"real Delay(0.5)", [] { return task::Delay(0.5, engine::Lifetime::Process(), true); }, 30},
      {"NextFrame", [] { return task::NextFrame(engine::Lifetime::Process()); }, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Step(2);
    const int64_t n = Frame();
    Outcome out;
    auto t = Record(c.wait, out);
    Step(static_cast<int>(c.frames_after) - 1);
    EXPECT_FALSE(out.frame.has_value());
    Step();
    ASSERT_TRUE(out.frame.has_value());
    EXPECT_EQ(*out.frame - n, c.frames_after);
    EXPECT_TRUE(t.IsDone());
  }
}

// Started inside an Update of frame N (before that frame's scheduler pass), the delay still
// counts only frames after N.
struct DelayOnFirstUpdate : engine::Component {
  Outcome* out;
  int64_t* start;
  task::Task<> t;
  void Update() override {
    if (t.Valid()) return;
    *start = engine::Time::FrameCount();
    t = Record([] { return task::Delay(0.5, engine::Lifetime::Process()); }, *out);
  }
};

TEST_F(TaskTest, DelayStartedDuringUpdateCountsFramesAfterIt) {
  Outcome out;
  int64_t start = 0;
  auto* c = engine::GameObject::Create("D")->AddComponent<DelayOnFirstUpdate>();
  c->out = &out;
  c->start = &start;
  Step(40);
  ASSERT_TRUE(out.frame.has_value());
  EXPECT_EQ(*out.frame - start, 30);
}

// The frame timers, the tween stream and Delay agree on when 0.5 s is over.
TEST_F(TaskTest, DelayTimerAndTweenEndTogether) {
  Step();
  int64_t timer_frame = 0, tween_frame = 0;
  Outcome delay;
  auto a = rx::Timer(0.5, engine::Lifetime::Process()).Subscribe([&](int64_t) { timer_frame = Frame(); });
  auto b = tween::Stream(0.5f, engine::Lifetime::Process()).Subscribe([&](float p) {
    if (p == 1.0f) tween_frame = Frame();
  });
  auto t = Record([] { return task::Delay(0.5, engine::Lifetime::Process()); }, delay);
  Step(31);
  EXPECT_EQ(timer_frame, *delay.frame);
  EXPECT_EQ(tween_frame, *delay.frame);
}

TEST_F(TaskTest, TimeScaleZeroHoldsScaledDelaysButNotRealOnes) {
  engine::Time::SetTimeScale(0);
  Outcome scaled, real;
  auto a = Record([] { return task::Delay(1, engine::Lifetime::Process()); }, scaled);
  auto b = Record([] { return task::Delay(1, engine::Lifetime::Process(), true); }, real);
  Step(60);
  EXPECT_TRUE(real.frame.has_value());
  Step(120);
  EXPECT_FALSE(scaled.frame.has_value());
  engine::Time::SetTimeScale(2);  // scaled time runs at double speed now
  Step(29);
  EXPECT_FALSE(scaled.frame.has_value());
  Step();
  EXPECT_TRUE(scaled.frame.has_value());
}

TEST_F(TaskTest, CancellationEndsTheWaitWithOperationCanceled) {
  // Cancelled during the wait: noticed in the next scheduler pass.
  task::CancellationTokenSource during;
  Outcome a;
  auto ta = Record([&] { return task::Delay(1, engine::Lifetime::Process(), during.Token()); }, a);
  Step(10);
  during.Cancel();
  const int64_t cancelled_at = Frame();
  Step();
  EXPECT_TRUE(a.canceled);
  EXPECT_EQ(*a.frame, cancelled_at + 1);

  // Cancelled before the wait starts: fails at once, without a frame.
  task::CancellationTokenSource before;
  before.Cancel();
  Outcome b;
  auto tb = Record([&] { return task::Delay(1, engine::Lifetime::Process(), before.Token()); }, b);
  EXPECT_TRUE(b.canceled);

  // Cancelled in the frame the time is up, before the pass: the last check still catches it.
  task::CancellationTokenSource last;
  Outcome c;
  auto tc = Record([&] { return task::Delay(0.5, engine::Lifetime::Process(), last.Token()); }, c);
  Step(29);
  struct CancelInUpdate : engine::Component {
    task::CancellationTokenSource source;
    void Update() override { source.Cancel(); }
  };
  engine::GameObject::Create("C")->AddComponent<CancelInUpdate>()->source = last;
  Step();
  EXPECT_TRUE(c.canceled);

  // The failure is an exception the awaiting task sees; an uncaught one faults the task.
  task::CancellationTokenSource src;
  auto plain = task::Delay(1, engine::Lifetime::Process(), src.Token());
  src.Cancel();
  Step();
  EXPECT_TRUE(plain.IsCanceled());
  EXPECT_THROW(plain.Result(), task::OperationCanceled);
}

TEST_F(TaskTest, WaitUntilChecksAtOnceThenEachFrame) {
  bool flag = true;
  auto now = task::WaitUntil([&] { return flag; }, engine::Lifetime::Process());
  EXPECT_TRUE(now.IsDone());

  flag = false;
  int checks = 0;
  Outcome later;
  auto t = Record(
      [&] {
        return task::WaitUntil([&] {
          ++checks;
          return flag;
        }, engine::Lifetime::Process());
      },
      later);
  Step(5);
  EXPECT_EQ(checks, 6);  // the immediate check, then one per frame
  flag = true;
  Step();
  EXPECT_TRUE(later.frame.has_value());

  auto broken = task::WaitUntil([&]() -> bool {
    if (checks > 6) throw std::runtime_error("predicate broke");
    return false;
  }, engine::Lifetime::Process());
  Step();
  EXPECT_TRUE(broken.IsFaulted());
}

TEST(Cancellation, CallbacksRunOnceAndRegistrationsCanBeDropped) {
  task::CancellationTokenSource src;
  std::vector<int> ran;
  auto r1 = src.Token().Register([&] { ran.push_back(1); });
  auto r2 = src.Token().Register([&] { ran.push_back(2); });
  auto r3 = src.Token().Register([&] {
    ran.push_back(3);
    src.Token().Register([&] { ran.push_back(4); });  // already cancelled: runs at once
  });
  r2.Dispose();
  src.Cancel();
  src.Cancel();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(src.Token().IsCancellationRequested());
  EXPECT_FALSE(task::CancellationToken::None().IsCancellationRequested());
}

}  // namespace
