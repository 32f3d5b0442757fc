#pragma once
// Cancellation: a source requests it, tokens observe it.
//
// Sources and tokens are handles sharing one state (copies see the same cancellation). A
// default token is never cancelled. Register(fn) runs fn once when cancellation is requested
// (at once when it already was); callbacks run inside Cancel(), in registration order, over a
// snapshot: one registered during Cancel() runs at once, one disposed before its turn does not.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace task {

// Thrown into an awaiter whose wait was cancelled.
class OperationCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "the operation was canceled"; }
};

namespace detail {
struct CancelState {
  bool cancelled = false;
  uint64_t next_id = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id) : state_(std::move(state)), id_(id) {}
  // The callback will not run (if it has not yet).
  void Dispose();

 private:
  std::weak_ptr<detail::CancelState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;  // never cancelled
  static CancellationToken None() { return {}; }
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Throws OperationCanceled when cancelled.
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }
  CancellationRegistration Register(std::function<void()> fn) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->cancelled; }
  // Idempotent: the callbacks run on the first call only.
  void Cancel();

 private:
  std::shared_ptr<detail::CancelState> state_;
};

}  // namespace task
