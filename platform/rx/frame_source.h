#pragma once
// Frame work of streams (timers, watches, tweens) on the scheduler pass, with the timing rule
// of engine/frame_timer.h and the owner rules of engine/lifetime.h.
#include <functional>

#include "platform/engine/frame_timer.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/disposable.h"

namespace rx::detail {

// Scaled or real delta of the current frame.
double FrameDelta(bool real_time);

// When the work first runs: once `due` seconds of its frames' time (scaled, or real) are counted.
struct FrameWorkTiming {
  double due = 0;
  bool real_time = false;
};

// Runs `step` once per scheduler pass from the next frame on (and not before its due time)
// until it returns false or the handle is disposed; skipped while the owner is paused. When
// the owner ends, `on_owner_gone` runs (at once) and the work ends. An exception from either
// callback is logged and ends the work.
Disposable AddFrameWork(engine::Lifetime owner, std::function<bool()> step, std::function<void()> on_owner_gone = {},
                        FrameWorkTiming timing = {});

// Frame work that sleeps between wake-ups: like AddFrameWork, but after its first pass `step`
// runs only in a pass after `wake` was called (the same pass when the wake comes before the
// work's place in it, or in the step itself for the next pass). A wake after the work has
// ended does nothing.
struct SleepingFrameWork {
  Disposable handle;
  std::function<void()> wake;
};
SleepingFrameWork AddSleepingFrameWork(engine::Lifetime owner, std::function<bool()> step,
                                       std::function<void()> on_owner_gone = {});

// Inside a running step: the frame time the work has counted, and the next due time (in the
// same count) before the step runs again.
double FrameWorkElapsed();
void SetFrameWorkDue(double due);

}  // namespace rx::detail
