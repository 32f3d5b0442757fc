#include "platform/rx/timers.h"

#include <cmath>
#include <memory>

#include "platform/engine/time.h"
#include "platform/rx/frame_source.h"

namespace rx {

Observable<int64_t> EveryUpdate() {
  return Observable<int64_t>([](Observer<int64_t> o) {
    return detail::AddFrameWork({}, [o] {
      o.OnNext(engine::Time::FrameCount());
      return true;
    });
  });
}

Observable<int64_t> Interval(double seconds, bool real_time) {
  return Observable<int64_t>([seconds, real_time](Observer<int64_t> o) {
    struct State {
      double elapsed = 0;
      double due;
      int64_t index = 0;
    };
    auto s = std::make_shared<State>();
    s->due = seconds;
    return detail::AddFrameWork({}, [o, s, seconds, real_time] {
      s->elapsed += detail::FrameDelta(real_time);
      if (seconds <= 0) {
        o.OnNext(s->index++);
        return true;
      }
      if (s->elapsed + detail::kTimeEpsilon < s->due) return true;
      s->due += seconds;
      if (s->elapsed + detail::kTimeEpsilon >= s->due)
        s->due = (std::floor((s->elapsed + detail::kTimeEpsilon) / seconds) + 1) * seconds;
      o.OnNext(s->index++);
      return true;
    });
  });
}

Observable<int64_t> Timer(double seconds, bool real_time) {
  return Observable<int64_t>([seconds, real_time](Observer<int64_t> o) {
    auto elapsed = std::make_shared<double>(0);
    return detail::AddFrameWork({}, [o, elapsed, seconds, real_time] {
      *elapsed += detail::FrameDelta(real_time);
      if (*elapsed + detail::kTimeEpsilon < seconds) return true;
      o.OnNext(0);
      o.OnCompleted();
      return false;
    });
  });
}

}  // namespace rx
