#pragma once
// Tween streams: progress p from 0 to 1 over a duration, as an rx stream.
//
// Shape: 0 at once on Subscribe (in the subscribing frame N); then one value per frame from
// frame N+1 on, p = (sum of the frames' scaled deltas since N) / duration; in the first frame
// where that sum reaches the duration (engine/frame_timer.h, the rule of the frame timers and
// of task::Delay) exactly 1, then completion. A tween of d seconds therefore ends in the same
// frame as a Delay(d) started alongside it. A duration <= 0 gives 0, then 1 in frame N+1.
// The stream waits (time does not advance for it) while its owner is paused, and completes
// without reaching 1 once the owner ends; for an owner that has ended it only completes.
#include "platform/engine/lifetime.h"
#include "platform/rx/observable.h"
#include "platform/tween/curves.h"

namespace tween {

rx::Observable<float> Stream(float duration, engine::Lifetime owner);

// lerp(a, b, p) with p clamped to [0, 1]; works for numbers and vectors.
template <class T>
T Lerp(const T& a, const T& b, float p) {
  p = p < 0 ? 0 : (p > 1 ? 1 : p);
  return a + (b - a) * p;
}

// The two orders of range map and curve the animations use:
//   RangeThenCurve: f(lerp(a, b, p))    CurveThenRange: lerp(a, b, f(p))
inline auto RangeThenCurve(float a, float b, Curve curve) {
  return [a, b, curve](float p) { return Evaluate(curve, Lerp(a, b, p)); };
}
template <class T>
auto CurveThenRange(T a, T b, Curve curve) {
  return [a, b, curve](float p) { return Lerp(a, b, Evaluate(curve, p)); };
}

// Stream(duration, owner) mapped through one of the two orders.
inline rx::Observable<float> Tween(float duration, float a, float b, Curve curve, engine::Lifetime owner) {
  return Stream(duration, owner).Select(CurveThenRange(a, b, curve));
}
inline rx::Observable<float> TweenRangeThenCurve(float duration, float a, float b, Curve curve, engine::Lifetime owner) {
  return Stream(duration, owner).Select(RangeThenCurve(a, b, curve));
}

}  // namespace tween
