#pragma once
// A side's SP clock: elapsed match-clock ticks, stepped every 0.02 s, with a speed multiplier
// and a pause. Several rules pause the clock for their own reasons; it runs only while none
// of them holds it.
#include <cstdint>
#include <functional>

#include "client/rules/model_timers.h"

enum class SpPauseReason : uint32_t {
  RunState = 1u << 0,    // the run-state rules (no SP during a run outside battles)
  RunnerLock = 1u << 1,  // the Runner's action lock
  Other = 1u << 2,
};

class ActionTimerModel {
 public:
  // `now` is the match clock in ticks.
  explicit ActionTimerModel(std::function<int64_t()> now) : now_(std::move(now)) {}

  void Start();
  void Stop();
  void Step();
  void SetPause(SpPauseReason reason, bool pause);
  void AdjustAccelRatio(float ratio) { multiPly += ratio * 0.01f; }

  int64_t Tick() const { return tick_; }
  bool IsPause() const { return pauseReasons_ != 0; }
  bool IsPausedBy(SpPauseReason reason) const { return (pauseReasons_ & static_cast<uint32_t>(reason)) != 0; }
  bool IsRunning() const { return timers_.IsRunning(interval_); }

  float multiPly = 0;  // the speed multiplier's extra part (0: real speed)

 private:
  std::function<int64_t()> now_;
  int64_t tick_ = 0;
  int64_t prevTime_ = 0;
  int64_t pauseTime_ = 0;
  int64_t accelTime_ = 0;
  double accelCarry_ = 0;
  int64_t lastNow_ = 0;
  uint32_t pauseReasons_ = 0;
  ModelTimers timers_;
  ModelTimers::Id interval_ = 0;
};
