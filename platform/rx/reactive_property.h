#pragma once
// A value that tells its subscribers about itself: the current value at once on Subscribe,
// then each distinct change (operator==), synchronously inside SetValue.
//
// Mutation during dispatch follows ObserverList. A subscriber that sets a new value during a
// dispatch supersedes it: the nested dispatch delivers the newer value to everyone and the
// older dispatch stops, so no subscriber is left holding a stale value. Destroying the
// property ends nothing: its subscribers simply hear no more.
#include <memory>
#include <utility>

#include "platform/rx/observable.h"
#include "platform/rx/observer_list.h"

namespace rx {

template <class T>
class ReactiveProperty {
 public:
  ReactiveProperty() : ReactiveProperty(T{}) {}
  explicit ReactiveProperty(T initial) : core_(std::make_shared<Core>(std::move(initial))) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ReactiveProperty(ReactiveProperty&&) noexcept = default;
  ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

  const T& Value() const { return core_->value; }
  void SetValue(T value) {
    if (core_->value == value) return;
    SetValueAndForceNotify(std::move(value));
  }
  // Notifies even when the value is unchanged.
  void SetValueAndForceNotify(T value) {
    Core& c = *core_;
    c.value = std::move(value);
    const uint64_t version = ++c.version;
    auto keep = core_;
    c.list->Dispatch([&c](const Observer<T>& o) { o.OnNext(c.value); }, [&c, version] { return c.version == version; });
  }

  size_t ObserverCount() const { return core_->list->Count(); }

  Observable<T> AsObservable() const {
    return Observable<T>([core = core_](Observer<T> observer) -> Disposable {
      auto first = observer.next;
      uint64_t id = core->list->Add(std::move(observer));
      Disposable d([weak = std::weak_ptr<detail::ObserverList<T>>(core->list), id] {
        if (auto list = weak.lock()) list->Remove(id);
      });
      // Registered first, so a change made by this very callback reaches it too.
      if (first) first(core->value);
      return d;
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT: a property is a stream

  template <class... Args>
  Disposable Subscribe(Args&&... args) const {
    return AsObservable().Subscribe(std::forward<Args>(args)...);
  }

 private:
  struct Core {
    explicit Core(T v) : value(std::move(v)) {}
    T value;
    uint64_t version = 0;
    std::shared_ptr<detail::ObserverList<T>> list = std::make_shared<detail::ObserverList<T>>();
  };
  std::shared_ptr<Core> core_;
};

}  // namespace rx
