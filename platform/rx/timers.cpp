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

Observable<int64_t> Interval(double seconds, engine::Lifetime owner, bool real_time) {
  return Observable<int64_t>([seconds, owner, real_time](Observer<int64_t> o) {
    struct State {
      explicit State(bool real) : timer(real) {}
      engine::FrameTimer timer;
      double due = 0;
      int64_t index = 0;
    };
    auto s = std::make_shared<State>(real_time);
    s->due = seconds;
    return detail::AddFrameWork(owner, [o, s, seconds] {
      const double elapsed = s->timer.Advance();
      if (seconds <= 0) {
        o.OnNext(s->index++);
        return true;
      }
      if (!s->timer.Reached(s->due)) return true;
      s->due += seconds;
      if (s->timer.Reached(s->due)) s->due = (std::floor((elapsed + kTimeEpsilon) / seconds) + 1) * seconds;
      o.OnNext(s->index++);
      return true;
    });
  });
}

Observable<int64_t> Timer(double seconds, engine::Lifetime owner, bool real_time) {
  return Observable<int64_t>([seconds, owner, real_time](Observer<int64_t> o) {
    auto timer = std::make_shared<engine::FrameTimer>(real_time);
    return detail::AddFrameWork(owner, [o, timer, seconds] {
      timer->Advance();
      if (!timer->Reached(seconds)) return true;
      o.OnNext(0);
      o.OnCompleted();
      return false;
    });
  });
}

}  // namespace rx
