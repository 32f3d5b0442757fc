#pragma once
// Handles that end a subscription.
//
// Dropping a Disposable does NOT end its subscription: a subscription that is not kept or
// tied to an owner runs to its end. Dispose() ends it; it is idempotent. AddTo(owner) ties
// the subscription to an owner's life (engine/lifetime.h): it is disposed when that life ends.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/lifetime.h"

namespace rx {

class CompositeDisposable;

namespace detail {
struct DisposeState {
  std::function<void()> action;
  bool disposed = false;
  std::vector<engine::LifetimeLink> owners;  // AddTo registrations, taken back on Dispose
  void Dispose() {
    if (disposed) return;
    disposed = true;
    auto run = std::move(action);
    action = nullptr;  // release what the action holds even if it throws
    auto links = std::move(owners);
    owners.clear();
    if (run) run();
  }
};
}  // namespace detail

class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> on_dispose)
      : state_(std::make_shared<detail::DisposeState>()) {
    state_->action = std::move(on_dispose);
  }
  Disposable(Disposable&&) noexcept = default;
  // Replacing a handle drops the old one without disposing it (see above).
  Disposable& operator=(Disposable&&) noexcept = default;
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;

  void Dispose() {
    if (state_) state_->Dispose();
  }
  // True once disposed; an empty handle counts as disposed.
  bool IsDisposed() const { return !state_ || state_->disposed; }

  // Disposes the subscription when the owner's life ends (at once when it has ended or the
  // owner is null). A component owner ends with the component. The handle stays usable.
  Disposable& AddTo(engine::Lifetime owner) &;
  Disposable AddTo(engine::Lifetime owner) && {
    AddTo(std::move(owner));
    return std::move(*this);
  }
  // Hands the subscription to a composite.
  void AddTo(CompositeDisposable& composite) &&;

 private:
  std::shared_ptr<detail::DisposeState> state_;
};

// A bag of subscriptions disposed together. Dispose() also disposes everything added later;
// Clear() disposes the current ones and stays open for more.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(CompositeDisposable&&) noexcept = default;
  CompositeDisposable& operator=(CompositeDisposable&&) noexcept = default;

  void Add(Disposable d);
  void Clear();
  void Dispose();
  bool IsDisposed() const { return disposed_; }
  // Subscriptions held that are not disposed yet.
  size_t Count() const;

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

}  // namespace rx
