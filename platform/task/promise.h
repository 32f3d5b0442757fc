#pragma once
// The coroutine machinery shared by every Task<T>.
//
// Ownership: a Task owns its coroutine frame. Destroying a Task that has not finished
// abandons it: the frame (and every task it is awaiting) is freed and never resumes.
// Forget() hands the frame to itself: it runs on and frees itself when it finishes.
// A forgotten frame that waits on something that will never wake it is freed when that wait
// is dropped (DropWaiter), and in any case when the scheduler is cleared (engine shutdown):
// forgotten tasks still running then are freed without resuming.
#include <coroutine>
#include <exception>
#include <type_traits>

namespace task::detail {

struct PromiseBase {
  std::coroutine_handle<> self;
  std::coroutine_handle<> continuation;  // the coroutine awaiting this one
  PromiseBase* awaiter = nullptr;        // its promise
  bool detached = false;                 // Forget() was called
  bool destroying = false;               // the frame is being freed
  std::exception_ptr error;

  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  ~PromiseBase();
  void unhandled_exception() noexcept { error = std::current_exception(); }
  // Forget(): the frame now belongs to itself.
  void Detach();
  // Frees the frame (once).
  void Destroy() {
    if (destroying) return;
    destroying = true;
    self.destroy();
  }
};

// Logs the failure of a forgotten task (a cancellation is expected and only noted at debug level).
void ReportForgotten(std::exception_ptr error);

// A wait that was holding `waiter` suspended is dropped without waking it: when the chain of
// awaiting coroutines ends in a forgotten task, nobody else will ever free it, so free it now.
void DropWaiter(PromiseBase* waiter);

struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    PromiseBase& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.detached) {
      ReportForgotten(p.error);
      p.Destroy();
    }
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class P>
void LinkAwaiter(PromiseBase& child, std::coroutine_handle<P> parent) {
  child.continuation = parent;
  if constexpr (std::is_base_of_v<PromiseBase, P>) child.awaiter = &parent.promise();
}

}  // namespace task::detail
