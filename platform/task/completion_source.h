#pragma once
// Turns a callback API into an awaitable: the callback calls TrySetResult (or TrySetException,
// TrySetCanceled), and every Task() awaiting it resumes in the next scheduler pass (the same
// frame's pass when set before it, else the next frame's). Only the first Try* call counts.
// A Task() made after completion finishes at once. A source is a handle: copies share the state.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"
#include "platform/task/wait_state.h"

namespace task {

template <class T = void>
class CompletionSource {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct State {
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<detail::Waker> waiters;  // dropped with the state when it never completes
  };

 public:
  CompletionSource() : state_(std::make_shared<State>()) {}

  bool TrySetResult()
    requires std::is_void_v<T>
  {
    return Finish(Stored{}, nullptr);
  }
  bool TrySetResult(Stored value)
    requires(!std::is_void_v<T>)
  {
    return Finish(std::move(value), nullptr);
  }
  bool TrySetException(std::exception_ptr error) { return Finish(std::nullopt, error ? error : std::make_exception_ptr(std::runtime_error("null error"))); }
  bool TrySetCanceled() { return Finish(std::nullopt, std::make_exception_ptr(OperationCanceled())); }
  bool IsDone() const { return state_->done; }

  task::Task<T> Task() const { return Await(state_); }

 private:
  struct Awaiter {
    explicit Awaiter(std::weak_ptr<State> w) : weak(std::move(w)) {}
    std::weak_ptr<State> weak;
    detail::WaitHold hold;
    bool await_ready() const noexcept {
      auto s = weak.lock();
      return !s || s->done;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      weak.lock()->waiters.push_back(hold.Suspend(h));
    }
    void await_resume() const noexcept {}
  };

  // Holds the state weakly, so a source dropped without completing frees its waiters instead
  // of being kept alive by them.
  static task::Task<T> Await(std::weak_ptr<State> weak) {
    co_await Awaiter{weak};
    auto s = weak.lock();  // alive: the entry that woke us holds it
    if (!s) throw OperationCanceled();
    if (s->error) std::rethrow_exception(s->error);
    if constexpr (!std::is_void_v<T>) co_return *s->value;
  }

  bool Finish(std::optional<Stored> value, std::exception_ptr error) {
    if (state_->done) return false;
    state_->done = true;
    state_->value = std::move(value);
    state_->error = error;
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    for (auto& w : waiters)
      engine::Scheduler::Main().Add(engine::Lifetime::Process(), [w, keep = state_] {
        w.Wake();
        return false;
      });
    return true;
  }

  std::shared_ptr<State> state_;
};

}  // namespace task
