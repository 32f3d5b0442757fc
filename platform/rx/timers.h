#pragma once
// Streams on the frame loop (timing rule in engine/frame_timer.h). Each subscription runs its
// own timer from the moment it subscribes, for `owner` (engine/lifetime.h): it waits while the
// owner is paused and ends, without completing, when the owner ends. Dispose it to stop it.
#include <cstdint>

#include "platform/engine/lifetime.h"
#include "platform/rx/observable.h"

namespace rx {

// The frame count, once per frame from the next frame on. Never completes.
Observable<int64_t> EveryUpdate(engine::Lifetime owner);

// Tick 0, 1, 2, ... each `seconds` of scaled time (real time when `real_time`), the first one
// period after subscribing. At most one tick per frame: periods a long frame skips over are
// dropped, keeping the phase. A period <= 0 ticks every frame. Never completes.
Observable<int64_t> Interval(double seconds, engine::Lifetime owner, bool real_time = false);

// 0 once `seconds` have passed, then completion. A time <= 0 fires in the next frame.
Observable<int64_t> Timer(double seconds, engine::Lifetime owner, bool real_time = false);

}  // namespace rx
