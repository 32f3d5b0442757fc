#pragma once
// Frame-sampled watch of a value read through a getter.
//
// The first check, in the scheduler pass of the frame after the watch is subscribed, delivers
// the current value; each later check delivers the value only when it differs (operator==)
// from the last delivered one. So several changes within one frame arrive as the last, and a
// value set and set back between two checks is never seen. The watch waits while its owner is
// paused and completes (without calling the getter again) once the owner ends
// (engine/lifetime.h), so the getter may touch the owner freely.
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/rx/frame_source.h"
#include "platform/rx/observable.h"

namespace rx {

namespace detail {

// A watch's work in a pass: reads the value and tells it when it differs from the last one told.
// A getter that returns a reference is compared in place: a value is copied only when it changed.
template <class T, class Getter>
auto TellWhenChanged(Observer<T> o, Getter getter) {
  return [o, getter, last = std::make_shared<std::optional<T>>()]() mutable {
    decltype(auto) value = getter();
    if (!*last || !(**last == value)) {
      *last = value;
      o.OnNext(**last);
    }
    return true;
  };
}

}  // namespace detail

template <class Getter>
auto ObserveEveryValueChanged(engine::Lifetime owner, Getter getter) -> Observable<std::decay_t<std::invoke_result_t<Getter&>>> {
  using T = std::decay_t<std::invoke_result_t<Getter&>>;
  return Observable<T>([owner, getter](Observer<T> o) {
    return detail::AddFrameWork(owner, detail::TellWhenChanged(o, getter), [o] { o.OnCompleted(); });
  });
}

// The same watch for a value whose every change is told on `changes` (a setter's subject or
// property): the getter is read only in its first pass and in a pass after `changes` spoke, so
// a frame in which nothing was said wakes nobody. What it delivers, in which frame and at which
// place in the pass, is what the frame-sampled watch above delivers.
template <class Signal, class Getter>
auto WatchChanges(engine::Lifetime owner, Observable<Signal> changes, Getter getter)
    -> Observable<std::decay_t<std::invoke_result_t<Getter&>>> {
  using T = std::decay_t<std::invoke_result_t<Getter&>>;
  return Observable<T>([owner, changes, getter](Observer<T> o) {
    struct Told {
      Disposable subscription;
      bool ended = false;
    };
    auto told = std::make_shared<Told>();
    auto work = detail::AddSleepingFrameWork(
        owner, detail::TellWhenChanged(o, getter),
        [o, told] {
          told->ended = true;
          told->subscription.Dispose();
          o.OnCompleted();
        });
    told->subscription = changes.Subscribe([wake = work.wake](const Signal&) { wake(); });
    if (told->ended) told->subscription.Dispose();  // an owner that had ended already
    auto handle = std::make_shared<Disposable>(std::move(work.handle));
    return Disposable([handle, told] {
      handle->Dispose();
      told->subscription.Dispose();
    });
  });
}

// Short name of ObserveEveryValueChanged.
template <class Getter>
auto Watch(engine::Lifetime owner, Getter getter) {
  return ObserveEveryValueChanged(owner, std::move(getter));
}

}  // namespace rx
