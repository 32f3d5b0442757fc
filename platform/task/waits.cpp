/*
 * A wait that cannot finish at once suspends its coroutine through a FrameAwaiter, which hands a
 * Waker to a scheduler entry. A frame wait's entry polls its condition pass by pass, while a
 * delay's entry sleeps until its time is up. Both also look at the token before waking, and both
 * cancel the waiter when the owner ends.
 */
#include "platform/task/waits.h"

#include "platform/engine/frame_timer.h"
#include "platform/engine/scheduler.h"

namespace task {

namespace detail {
void ScheduleFrameWait(Waker waker, std::function<bool()> due, CancellationToken token, engine::Lifetime owner) {
  engine::Scheduler::Main().Add(
      std::move(owner),
      [waker, due = std::move(due), token, timer = engine::FrameTimer()]() {
        if (!waker.Pending()) return false;  // the waiting frame was freed
        if (!timer.Started()) return true;
        if (token.IsCancellationRequested()) {
          waker.WakeCanceled();
          return false;
        }
        bool done = true;
        try {
          done = due();
        } catch (...) {
          // done is still true here, so a throwing condition ends the wait: the coroutine wakes
          // and await_resume rethrows the error.
          waker.State().error = std::current_exception();
        }
        if (!done) return true;
        waker.Wake();
        return false;
      },
      [waker] { waker.WakeCanceled(); });
}

void ScheduleDelay(Waker waker, double seconds, bool real_time, CancellationToken token, engine::Lifetime owner) {
  // A cancellation makes the entry due at once, so it is seen in the next pass, as a frame wait sees it.
  struct Registration {
    CancellationRegistration registration;
    ~Registration() { registration.Dispose(); }
  };
  // Shared because scheduler callables are copyable: the callback leaves the token once the last
  // copy of the entry is gone, after a normal end too.
  auto registration = token.CanBeCanceled() ? std::make_shared<Registration>() : nullptr;
  engine::Scheduler::Options options;
  options.from_next_frame = true;
  options.due = seconds;
  options.real_time = real_time;
  auto& scheduler = engine::Scheduler::Main();
  const auto id = scheduler.Add(
      std::move(owner),
      [waker, token, registration]() {
        if (!waker.Pending()) return false;  // the waiting frame was freed
        if (token.IsCancellationRequested()) {
          waker.WakeCanceled();
          return false;
        }
        waker.Wake();
        return false;
      },
      [waker] { waker.WakeCanceled(); },
      options);
  // Cancelling only makes the entry due, so the coroutine resumes in a scheduler pass and not
  // inside Cancel(). The callback holds the id, not the waker, so the token does not keep the wait
  // alive.
  if (registration && scheduler.Contains(id))
    registration->registration = token.Register([id] { engine::Scheduler::Main().MakeDue(id); });
}

}  // namespace detail

Task<void> Delay(double seconds, engine::Lifetime owner, CancellationToken token, bool real_time) {
  co_await detail::FrameAwaiter{seconds, real_time, std::move(owner), token};
}

Task<void> NextFrame(engine::Lifetime owner, CancellationToken token) {
  co_await detail::FrameAwaiter{[] { return true; }, std::move(owner), token};
}

Task<void> detail::WaitUntilHolds(std::function<bool()> predicate, engine::Lifetime owner, CancellationToken token) {
  // Both checks come before the first call of the predicate, so it is not run here for a cancelled
  // token or an ended owner.
  token.ThrowIfCancellationRequested();
  if (owner.Ended()) throw OperationCanceled();
  if (predicate()) co_return;
  co_await detail::FrameAwaiter{std::move(predicate), std::move(owner), token};
}

}  // namespace task
