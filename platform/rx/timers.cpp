#include "platform/rx/timers.h"

#include <cmath>
#include <memory>

#include "platform/engine/frame_timer.h"
#include "platform/engine/time.h"
#include "platform/rx/frame_source.h"

namespace rx {

using engine::kTimeEpsilon;

Observable<int64_t> EveryUpdate(engine::Lifetime owner) {
  return Observable<int64_t>([owner](Observer<int64_t> o) {
    return detail::AddFrameWork(owner, [o] {
      o.OnNext(engine::Time::FrameCount());
      return true;
    });
  });
}

// The scheduler holds each timer back until it is due, so the steps below run only on a tick.
Observable<int64_t> Interval(double seconds, engine::Lifetime owner, bool real_time) {
  return Observable<int64_t>([seconds, owner, real_time](Observer<int64_t> o) {
    struct State {
      double due = 0;
      int64_t index = 0;
    };
    auto s = std::make_shared<State>();
    s->due = seconds;
    return detail::AddFrameWork(
        owner,
        [o, s, seconds] {
          if (seconds > 0) {
            const double elapsed = detail::FrameWorkElapsed();
            s->due += seconds;
            // A long frame passed several ticks: the next one still ahead (at most one a frame).
            if (elapsed + kTimeEpsilon >= s->due) s->due = (std::floor((elapsed + kTimeEpsilon) / seconds) + 1) * seconds;
            detail::SetFrameWorkDue(s->due);
          }
          o.OnNext(s->index++);
          return true;
        },
        {}, {seconds > 0 ? seconds : 0, real_time});
  });
}

Observable<int64_t> Timer(double seconds, engine::Lifetime owner, bool real_time) {
  return Observable<int64_t>([seconds, owner, real_time](Observer<int64_t> o) {
    return detail::AddFrameWork(
        owner,
        [o] {
          o.OnNext(0);
          o.OnCompleted();
          return false;
        },
        {}, {seconds, real_time});
  });
}

}  // namespace rx
