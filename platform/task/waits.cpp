#include "platform/task/waits.h"

#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"

namespace task {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // the same tolerance as the rx frame sources
}

namespace detail {
void ScheduleFrameWait(Waker waker, std::function<bool()> due, CancellationToken token) {
  const int64_t made_in = engine::Time::FrameCount();
  engine::Scheduler::Main().Add([waker, due = std::move(due), token, made_in]() {
    if (!waker.Pending()) return false;  // the waiting frame was freed
    if (engine::Time::FrameCount() == made_in) return true;
    if (token.IsCancellationRequested()) {
      waker.State().canceled = true;
      waker.Wake();
      return false;
    }
    bool done = true;
    try {
      done = due();
    } catch (...) {
      waker.State().error = std::current_exception();
    }
    if (!done) return true;
    waker.Wake();
    return false;
  });
}
}  // namespace detail

Task<void> Delay(double seconds, CancellationToken token, bool real_time) {
  co_await detail::FrameAwaiter{[elapsed = 0.0, seconds, real_time]() mutable {
                                  elapsed += real_time ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
                                  return elapsed + kTimeEpsilon >= seconds;
                                },
                                token};
}

Task<void> NextFrame(CancellationToken token) {
  co_await detail::FrameAwaiter{[] { return true; }, token};
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  token.ThrowIfCancellationRequested();
  if (predicate()) co_return;
  co_await detail::FrameAwaiter{std::move(predicate), token};
}

}  // namespace task
