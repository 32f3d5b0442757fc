/*
 * Turns frame time into progress values: subscribing emits the start value, then registers a frame
 * callback that emits until it returns false.
 */
#include "platform/tween/stream.h"

#include <memory>

#include "platform/engine/frame_timer.h"
#include "platform/rx/frame_source.h"

namespace tween {

rx::Observable<float> Stream(float duration, engine::Lifetime owner) {
  return rx::Observable<float>([duration, owner](rx::Observer<float> o) {
    if (owner.Ended()) {  // never touch what a dead owner's setter would reach
      o.OnCompleted();
      return rx::Disposable([] {});
    }
    o.OnNext(0.0f);
    // Made per subscription, so two subscribers to one stream progress independently.
    auto timer = std::make_shared<engine::FrameTimer>();
    return rx::detail::AddFrameWork(
        owner,
        [o, timer, duration] {
          const double elapsed = timer->Advance();
          // Testing the duration first also keeps zero out of the division below.
          if (duration <= 0 || timer->Reached(duration)) {
            o.OnNext(1.0f);
            o.OnCompleted();
            return false;
          }
          o.OnNext(static_cast<float>(elapsed / duration));
          return true;
        },
        [o] { o.OnCompleted(); });
  });
}

}  // namespace tween
