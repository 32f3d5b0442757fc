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

// Runs `step` once per scheduler pass from the next frame on until it returns false or the
// handle is disposed; skipped while the owner is paused. When the owner ends, `on_owner_gone`
// runs (at once) and the work ends. An exception from either callback is logged and ends the work.
Disposable AddFrameWork(engine::Lifetime owner, std::function<bool()> step, std::function<void()> on_owner_gone = {});

}  // namespace rx::detail
