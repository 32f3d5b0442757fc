#pragma once
// Frame time, read by game code as engine::Time::DeltaTime() and friends.
// Written only by the frame loop, once at the start of each frame.
#include <cstdint>

namespace engine {

void ResetProcessState();

class Time {
 public:
  static double DeltaTime() { return delta_; }                  // scaled seconds of this frame
  static double UnscaledDeltaTime() { return unscaled_delta_; }  // real seconds of this frame
  static double TimeScale() { return scale_; }
  static void SetTimeScale(double scale) { scale_ = scale < 0 ? 0 : scale; }
  static double SinceStart() { return time_; }                  // scaled seconds since the loop began
  static double UnscaledSinceStart() { return unscaled_time_; }  // real seconds since the loop began
  static int64_t FrameCount() { return frame_; }                // 1 during the first frame
  static double FixedDeltaTime() { return fixed_delta_; }
  static void SetFixedDeltaTime(double seconds) { fixed_delta_ = seconds > 0 ? seconds : fixed_delta_; }
  // Longest frame the loop accounts for; a longer stall counts as this much scaled time.
  static double MaximumDeltaTime() { return max_delta_; }
  static void SetMaximumDeltaTime(double seconds) { max_delta_ = seconds > 0 ? seconds : max_delta_; }

 private:
  friend class Engine;
  friend void ResetProcessState();
  static void BeginFrame(double unscaled_delta);
  static void Reset();

  static inline double delta_ = 0;
  static inline double unscaled_delta_ = 0;
  static inline double scale_ = 1;
  static inline double time_ = 0;
  static inline double unscaled_time_ = 0;
  static inline int64_t frame_ = 0;
  static inline double fixed_delta_ = 0.02;
  static inline double max_delta_ = 1e9;  // no clamp unless a game asks for one
};

}  // namespace engine
