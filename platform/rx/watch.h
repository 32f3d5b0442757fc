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

template <class Getter>
auto ObserveEveryValueChanged(engine::Lifetime owner, Getter getter) -> Observable<std::decay_t<std::invoke_result_t<Getter&>>> {
  using T = std::decay_t<std::invoke_result_t<Getter&>>;
  return Observable<T>([owner, getter](Observer<T> o) {
    auto last = std::make_shared<std::optional<T>>();
    return detail::AddFrameWork(
        owner,
        [o, getter, last]() mutable {
          // A getter that returns a reference is compared in place: a value is copied only
          // when it changed.
          decltype(auto) value = getter();
          if (!*last || !(**last == value)) {
            *last = value;
            o.OnNext(**last);
          }
          return true;
        },
        [o] { o.OnCompleted(); });
  });
}

// Short name of ObserveEveryValueChanged.
template <class Getter>
auto Watch(engine::Lifetime owner, Getter getter) {
  return ObserveEveryValueChanged(owner, std::move(getter));
}

}  // namespace rx
