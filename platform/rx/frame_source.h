#pragma once
// Frame work of streams (timers, watches, tweens) on the scheduler pass.
//
// Timing rule shared by every frame source: work made at any point of frame N first runs in
// the scheduler pass of frame N+1; a duration of s seconds is reached in the first frame M > N
// where the deltas of frames N+1..M sum to s (within kTimeEpsilon). At 60 fps a 0.5 s timer
// made in frame N fires in frame N+30. task::Delay follows the same rule.
#include <functional>

#include "platform/rx/disposable.h"
#include "platform/rx/owner.h"

namespace rx::detail {

inline constexpr double kTimeEpsilon = 1e-6;

// Scaled or real delta of the current frame.
double FrameDelta(bool real_time);

// Runs `step` once per scheduler pass from the next frame on until it returns false or the
// handle is disposed. With an owner: skipped while it is inactive; once it is dead, `on_owner_gone`
// runs and the work ends. An exception from either callback is logged and ends the work.
Disposable AddFrameWork(Owner owner, std::function<bool()> step, std::function<void()> on_owner_gone = {});

}  // namespace rx::detail
