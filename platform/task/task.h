#pragma once
// Task<T>: a C++20 coroutine that starts at once and runs until its first wait.
//
//   task::Task<int> Load(engine::Lifetime owner) { co_await task::Delay(0.5, owner); co_return 7; }
//   task::Task<> Run(engine::Lifetime owner) { int n = co_await Load(owner); ... }
//   Run(this).Forget();   // fire and forget: a failure is logged, not lost
//
// Continuations run on the main thread inside the scheduler pass (see waits.h). A Task is
// awaited at most once. Ownership rules: promise.h. Dropping an unfinished Task abandons it,
// so keep it, await it or Forget() it ([[nodiscard]]). A coroutine lambda's captures live in
// the lambda object, not in the frame: keep such a lambda alive while its task runs, or pass
// what it needs as parameters (parameters are copied into the frame). gcc 12 frees a lambda
// made inside a co_await expression twice: one that owns what it captures (a shared_ptr, a
// string by value) is named before the co_await (WaitUntil refuses it at compile time).
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "platform/task/cancellation.h"
#include "platform/task/promise.h"

namespace task {

template <class T = void>
class [[nodiscard]] Task;

namespace detail {
template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
};
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool IsDone() const { return h_ && h_.done(); }
  bool IsFaulted() const { return IsDone() && h_.promise().error; }
  bool IsCanceled() const {
    if (!IsFaulted()) return false;
    try {
      std::rethrow_exception(h_.promise().error);
    } catch (const OperationCanceled&) {
      return true;
    } catch (...) {
    }
    return false;
  }
  // The result of a finished task (rethrows its failure). Moves the value out.
  T Result() {
    auto& p = h_.promise();
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return std::move(*p.value);
  }

  // Lets the task run on by itself; its failure is logged. The Task becomes empty.
  void Forget() {
    if (!h_) return;
    Handle h = std::exchange(h_, {});
    if (h.done()) {
      detail::ReportForgotten(h.promise().error);
      h.promise().Destroy();
    } else {
      h.promise().Detach();
    }
  }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) noexcept {
      detail::LinkAwaiter(h.promise(), parent);
    }
    T await_resume() {
      auto& p = h.promise();
      p.continuation = {};
      p.awaiter = nullptr;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
  };
  Awaiter operator co_await() & noexcept { return Awaiter{h_}; }
  Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

 private:
  void Reset() {
    if (h_) std::exchange(h_, {}).promise().Destroy();
  }
  Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
  auto h = std::coroutine_handle<Promise<T>>::from_promise(*this);
  self = h;
  return Task<T>(h);
}
inline Task<void> Promise<void>::get_return_object() {
  auto h = std::coroutine_handle<Promise<void>>::from_promise(*this);
  self = h;
  return Task<void>(h);
}
}  // namespace detail

}  // namespace task
