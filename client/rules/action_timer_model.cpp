/*
 * Derives a side's elapsed ticks from the match clock instead of counting steps, so an uneven step
 * rate does not distort it. Step adds the multiplier's share, and SetPause shifts the base time so
 * that a pause leaves no gap. Start must run before the first Step, and it leaves multiPly as it
 * was.
 */
#include "client/rules/action_timer_model.h"

#include <cmath>

void ActionTimerModel::Start() {
  const int64_t now = now_();
  prevTime_ = now;
  lastNow_ = now;
  pauseReasons_ = 0;
  tick_ = 0;
  accelTime_ = 0;
  accelCarry_ = 0;
  timers_.Cancel(interval_);
  interval_ = timers_.Interval(0.02, [this] { Step(); });
}

void ActionTimerModel::Stop() {
  SetPause(SpPauseReason::Other, true);
  timers_.Cancel(interval_);
}

void ActionTimerModel::Step() {
  const int64_t now = now_();
  if (!IsPause()) {
    // The multiplier's share of the time since the last step, whatever the frame rate.
    accelCarry_ += static_cast<double>(now - lastNow_) * multiPly;
    const double whole = std::trunc(accelCarry_);
    accelTime_ += static_cast<int64_t>(whole);
    // With multiPly 0.5 and steps of 5 ticks, 2.5 credits 2 and carries 0.5, then 3.0 credits 3.
    accelCarry_ -= whole;
    tick_ = now + accelTime_ - prevTime_;
  } else {
    prevTime_ = now - pauseTime_;
  }
  lastNow_ = now;
}

void ActionTimerModel::SetPause(SpPauseReason reason, bool pause) {
  const bool was = IsPause();
  if (pause)
    pauseReasons_ |= static_cast<uint32_t>(reason);
  else
    pauseReasons_ &= ~static_cast<uint32_t>(reason);
  const bool is = IsPause();
  if (was == is) return;
  const int64_t now = now_();
  if (is) {
    pauseTime_ = now - prevTime_;  // frozen elapsed count (without the multiplier's share)
  } else {
    prevTime_ = now - pauseTime_;
    lastNow_ = now;
  }
}
