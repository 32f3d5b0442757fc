#pragma once
// Waits on the frame loop. Each returns a Task that has already started.
//
// Timing (engine/frame_timer.h, the rule of the rx frame sources): a wait started at any point
// of frame N is first checked in the scheduler pass of frame N+1, and a delay of s seconds ends
// in the first frame M > N where the deltas of frames N+1..M sum to s (within 1e-6 s). At 60 fps
// Delay(0.5) started in frame N ends in the pass of frame N+30; Delay(0) and NextFrame end in
// frame N+1. The continuation runs inside that pass.
//
// Owner (engine/lifetime.h): the wait is paused while its owner is paused (no time passes for
// it) and fails at once when the owner ends, or when it has ended before the wait starts.
// Cancellation: a token cancelled before the wait starts makes it fail at once; cancelled
// during the wait, it fails in the next scheduler pass; the token is checked once more when
// the time is up. Failing means OperationCanceled is thrown to the awaiter.
#include <functional>
#include <type_traits>

#include "platform/engine/lifetime.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"
#include "platform/task/wait_state.h"

namespace task {

// `seconds` of scaled game time (engine::Time::DeltaTime), or of real time when `real_time`
// (unaffected by the time scale, so it also ends while the game is paused at scale 0).
Task<void> Delay(double seconds, engine::Lifetime owner, CancellationToken token = {}, bool real_time = false);
inline Task<void> Delay(double seconds, engine::Lifetime owner, bool real_time) {
  return Delay(seconds, std::move(owner), CancellationToken{}, real_time);
}

// Ends in the next frame's scheduler pass (the next one the owner is not paused in).
Task<void> NextFrame(engine::Lifetime owner, CancellationToken token = {});

namespace detail {
Task<void> WaitUntilHolds(std::function<bool()> predicate, engine::Lifetime owner, CancellationToken token);

// gcc 12 destroys a lambda made inside a co_await expression twice when the coroutine's frame
// is freed (once at the end of the expression, once with the frame). That is harmless for a
// lambda that holds only references, pointers and handles, and frees a shared_ptr or a string
// it holds by value a second time. So a predicate made in place must be trivially destructible;
// any other is named first (`auto done = [p] {...}; co_await WaitUntil(done, owner);`).
template <class F>
concept SafeInPlacePredicate =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

// Ends at once when `predicate` already holds; otherwise checks it once per scheduler pass
// from the next frame on. An exception from the predicate fails the task.
template <class F>
Task<void> WaitUntil(F&& predicate, engine::Lifetime owner, CancellationToken token = {}) {
  static_assert(detail::SafeInPlacePredicate<F>,
                "a predicate that owns what it captures must be named before the co_await (see waits.h)");
  return detail::WaitUntilHolds(std::function<bool()>(std::forward<F>(predicate)), std::move(owner), std::move(token));
}

namespace detail {
// Registers the scheduler entry that checks `due` each pass and wakes the waiter.
void ScheduleFrameWait(Waker waker, std::function<bool()> due, CancellationToken token, engine::Lifetime owner);
// The same for a delay: the scheduler counts the time and runs the entry only once it is up
// (or once the token is cancelled).
void ScheduleDelay(Waker waker, double seconds, bool real_time, CancellationToken token, engine::Lifetime owner);

struct FrameAwaiter {
  FrameAwaiter(std::function<bool()> d, engine::Lifetime o, CancellationToken t)
      : due(std::move(d)), owner(std::move(o)), token(std::move(t)) {}
  FrameAwaiter(double s, bool real, engine::Lifetime o, CancellationToken t)
      : owner(std::move(o)), token(std::move(t)), seconds(s), real_time(real) {}
  std::function<bool()> due;  // empty for a delay
  engine::Lifetime owner;
  CancellationToken token;
  double seconds = 0;
  bool real_time = false;
  WaitHold hold;
  bool await_ready() const noexcept { return token.IsCancellationRequested() || owner.Ended(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    if (due)
      ScheduleFrameWait(hold.Suspend(h), std::move(due), token, owner);
    else
      ScheduleDelay(hold.Suspend(h), seconds, real_time, token, owner);
  }
  void await_resume() {
    if (hold.state->canceled || token.IsCancellationRequested() || owner.Ended()) throw OperationCanceled();
    if (hold.state->error) std::rethrow_exception(hold.state->error);
  }
};
}  // namespace detail

}  // namespace task
