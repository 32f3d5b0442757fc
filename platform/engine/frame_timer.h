#pragma once
// The timing rule of every piece of frame work (rx timers and watches, tween streams, task
// waits): work made at any point of frame N first runs in the scheduler pass of frame N+1, and
// a duration of s seconds is reached in the first frame M > N where the deltas of the frames it
// ran in sum to s (within kTimeEpsilon). At 60 fps a 0.5 s wait made in frame N ends in frame
// N+30. Frames in which the work's owner was paused add nothing.
#include <cstdint>

#include "platform/engine/time.h"

namespace engine {

inline constexpr double kTimeEpsilon = 1e-6;

class FrameTimer {
 public:
  explicit FrameTimer(bool real_time = false) : made_in_(Time::FrameCount()), real_time_(real_time) {}

  // False during the frame the timer was made in: its first run is in the next frame.
  bool Started() const { return Time::FrameCount() != made_in_; }
  // Adds the current frame's delta (scaled, or real when made so) and returns the total.
  double Advance() {
    elapsed_ += real_time_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    return elapsed_;
  }
  double Elapsed() const { return elapsed_; }
  // True once `seconds` have elapsed.
  bool Reached(double seconds) const { return elapsed_ + kTimeEpsilon >= seconds; }

 private:
  int64_t made_in_;
  double elapsed_ = 0;
  bool real_time_;
};

}  // namespace engine
