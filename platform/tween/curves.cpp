/*
 * Closed-form easing polynomials, pure functions of t that neither clamp their input nor keep
 * state. Apart from float rounding, each gives 0 at t = 0 and 1 at t = 1, so an animation starts
 * and lands on its end values. Evaluate and CurveName switch over the enum to reach the matching
 * formula or its text, so a new curve needs a case in both.
 */
#include "platform/tween/curves.h"

namespace tween {

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return -t * (t - 2); }
// The halves meet at t = 0.5: the left gives 2 * 0.25 = 0.5 and the right (4 - 1) * 0.5 - 1 = 0.5.
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
  const float u = t - 1;
  return u * u * u + 1;
}
float InOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  const float u = 2 * t - 2;
  return 0.5f * u * u * u + 1;
}
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) {
  const float u = t - 1;
  return 1 - u * u * u * u;
}
float InOutQuart(float t) {
  if (t < 0.5f) return 8 * t * t * t * t;
  // u starts at -0.5 here, not at -1 as in InOutCubic, hence the factor 8: at t = 0.5, 1 - 8 *
  // 0.0625 = 0.5.
  const float u = t - 1;
  return 1 - 8 * u * u * u * u;
}
float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) {
  const float u = t - 1;
  return u * u * u * u * u + 1;
}
float InOutQuint(float t) {
  if (t < 0.5f) return 16 * t * t * t * t * t;
  const float u = 2 * t - 2;
  return 0.5f * u * u * u * u * u + 1;
}
float OutBack(float t) {
  const float u = t - 1;
  // Overshoots before settling: t = 0.5 gives about 1.088.
  return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}
// Four arcs of one parabola, each shifted to its own low point. Neighbours meet at 1: at t = 1 / d
// the first gives 1 and the second 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    const float u = t - 1.5f / d;
    return n * u * u + 0.75f;
  }
  if (t < 2.5f / d) {
    const float u = t - 2.25f / d;
    return n * u * u + 0.9375f;
  }
  const float u = t - 2.625f / d;
  return n * u * u + 0.984375f;
}

float Evaluate(Curve curve, float t) {
  switch (curve) {
    case Curve::Linear: return Linear(t);
    case Curve::InQuad: return InQuad(t);
    case Curve::OutQuad: return OutQuad(t);
    case Curve::InOutQuad: return InOutQuad(t);
    case Curve::InCubic: return InCubic(t);
    case Curve::OutCubic: return OutCubic(t);
    case Curve::InOutCubic: return InOutCubic(t);
    case Curve::InQuart: return InQuart(t);
    case Curve::OutQuart: return OutQuart(t);
    case Curve::InOutQuart: return InOutQuart(t);
    case Curve::InQuint: return InQuint(t);
    case Curve::OutQuint: return OutQuint(t);
    case Curve::InOutQuint: return InOutQuint(t);
    case Curve::OutBack: return OutBack(t);
    case Curve::OutBounce: return OutBounce(t);
  }
  // Reached only by a value outside the enumerators, which then acts as Linear.
  return t;
}

const char* CurveName(Curve curve) {
  switch (curve) {
    case Curve::Linear: return "Linear";
    case Curve::InQuad: return "InQuad";
    case Curve::OutQuad: return "OutQuad";
    case Curve::InOutQuad: return "InOutQuad";
    case Curve::InCubic: return "InCubic";
    case Curve::OutCubic: return "OutCubic";
    case Curve::InOutCubic: return "InOutCubic";
    case Curve::InQuart: return "InQuart";
    case Curve::OutQuart: return "OutQuart";
    case Curve::InOutQuart: return "InOutQuart";
    case Curve::InQuint: return "InQuint";
    case Curve::OutQuint: return "OutQuint";
    case Curve::InOutQuint: return "InOutQuint";
    case Curve::OutBack: return "OutBack";
    case Curve::OutBounce: return "OutBounce";
  }
  return "?";
}

}  // namespace tween
