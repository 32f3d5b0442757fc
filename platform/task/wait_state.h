#pragma once
// One suspended coroutine waiting to be woken, shared between the awaiter (inside the
// coroutine's frame) and the single thing that will wake it (a scheduler entry, a completion
// source). Whichever goes first tells the other: a frame freed while waiting clears `handle`,
// so the waker drops it; a waker dropped without waking frees an ownerless frame (DropWaiter).
#include <coroutine>
#include <exception>
#include <memory>

#include "platform/task/promise.h"

namespace task::detail {

struct WaitState {
  std::coroutine_handle<> handle;  // empty once woken or abandoned
  PromiseBase* promise = nullptr;
  bool canceled = false;
  std::exception_ptr error;
};

// The waker's side. Copyable (scheduler callables must be); the last copy decides.
class Waker {
 public:
  Waker() = default;
  explicit Waker(std::shared_ptr<WaitState> state) : core_(std::make_shared<Core>(std::move(state))) {}
  bool Pending() const { return core_ && core_->state->handle; }
  WaitState& State() const { return *core_->state; }
  void Wake() const {
    if (!core_) return;
    auto h = std::exchange(core_->state->handle, {});
    if (h) h.resume();
  }
  // Wakes the waiter, if it still waits, to fail with OperationCanceled.
  void WakeCanceled() const {
    if (!Pending()) return;
    State().canceled = true;
    Wake();
  }

 private:
  struct Core {
    explicit Core(std::shared_ptr<WaitState> s) : state(std::move(s)) {}
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    std::shared_ptr<WaitState> state;
    ~Core() {
      if (state->handle) {
        state->handle = {};
        DropWaiter(state->promise);
      }
    }
  };
  std::shared_ptr<Core> core_;
};

// The awaiter's side: frees nothing, only tells the waker the frame is gone.
struct WaitHold {
  std::shared_ptr<WaitState> state = std::make_shared<WaitState>();
  WaitHold() = default;
  WaitHold(WaitHold&&) = default;
  WaitHold& operator=(WaitHold&&) = default;
  ~WaitHold() {
    if (state) state->handle = {};
  }
  template <class P>
  Waker Suspend(std::coroutine_handle<P> h) {
    state->handle = h;
    if constexpr (std::is_base_of_v<PromiseBase, P>) state->promise = &h.promise();
    return Waker(state);
  }
};

}  // namespace task::detail
