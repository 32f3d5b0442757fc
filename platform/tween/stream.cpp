#include "platform/tween/stream.h"

#include <memory>

#include "platform/engine/time.h"
#include "platform/rx/frame_source.h"

namespace tween {

rx::Observable<float> Stream(float duration, rx::Owner owner) {
  return rx::Observable<float>([duration, owner](rx::Observer<float> o) {
    if (!owner.Alive()) {  // never touch what a dead owner's setter would reach
      o.OnCompleted();
      return rx::Disposable([] {});
    }
    o.OnNext(0.0f);
    auto elapsed = std::make_shared<double>(0);
    return rx::detail::AddFrameWork(
        owner,
        [o, elapsed, duration] {
          *elapsed += engine::Time::DeltaTime();
          if (duration <= 0 || *elapsed + rx::detail::kTimeEpsilon >= duration) {
            o.OnNext(1.0f);
            o.OnCompleted();
            return false;
          }
          o.OnNext(static_cast<float>(*elapsed / duration));
          return true;
        },
        [o] { o.OnCompleted(); });
  });
}

}  // namespace tween
