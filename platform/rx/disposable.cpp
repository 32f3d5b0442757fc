#include "platform/rx/disposable.h"

#include <algorithm>


namespace rx {

Disposable& Disposable::AddTo(engine::Lifetime owner) & {
  if (!state_ || state_->disposed) return *this;
  // The registration keeps the state (not the subscription's source) alive until the owner
  // ends; Dispose() takes it back.
  engine::LifetimeLink link = owner.OnEnd([state = state_] { state->Dispose(); });
  if (!state_->disposed) state_->owners.push_back(std::move(link));
  return *this;
}

void Disposable::AddTo(CompositeDisposable& composite) && { composite.Add(std::move(*this)); }

void CompositeDisposable::Add(Disposable d) {
  if (disposed_) {
    d.Dispose();
    return;
  }
  // Drop finished entries now and then so a long-lived composite does not grow without bound.
  if (items_.size() >= 32 && items_.size() % 32 == 0)
    std::erase_if(items_, [](const Disposable& x) { return x.IsDisposed(); });
  items_.push_back(std::move(d));
}

void CompositeDisposable::Clear() {
  // Disposing may add to this composite: take the list first.
  auto items = std::move(items_);
  items_.clear();
  for (auto& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
  disposed_ = true;
  Clear();
}

size_t CompositeDisposable::Count() const {
  return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const Disposable& d) { return !d.IsDisposed(); }));
}

}  // namespace rx
