#include "platform/rx/disposable.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace rx {

Disposable& Disposable::AddTo(engine::GameObject* object) & {
  if (!state_) return *this;
  if (!object) {
    Dispose();
    return *this;
  }
  // The callback keeps the state (not the subscription's source) alive until the object
  // dies; an early Dispose() already released what the action held.
  object->OnDestroyed([state = state_] { state->Dispose(); });
  return *this;
}

Disposable& Disposable::AddTo(engine::Component* component) & {
  return AddTo(component ? component->Owner() : nullptr);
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
