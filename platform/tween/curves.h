#pragma once
// Easing curves f(t). Defined for any t; only OutBounce is used beyond [0, 1] by the game
// (it is Penner's piecewise curve evaluated as it stands, so OutBounce(2) = 9.25).
namespace tween {

enum class Curve {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  OutBack,
  OutBounce,
};

float Linear(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float OutBack(float t);
float OutBounce(float t);

float Evaluate(Curve curve, float t);
const char* CurveName(Curve curve);

}  // namespace tween
