#pragma once
// The widget wheel's angle without the screen: turning clamps to the widgets there are, a
// window of widget views follows the angle, a short touch is a tap, and a quick release
// keeps the wheel spinning while it slows down.
#include <cstdint>
#include <deque>
#include <functional>

class LobbyWheelModel {
 public:
  static constexpr float kStep = 40.f;  // degrees between widgets
  static constexpr float kClickDistance = 30.f;

  LobbyWheelModel(int widgetCount, int viewCount, int showWidget = 5) : count_(widgetCount), views_(viewCount), show_(showWidget) {}

  // Another number of widgets; the angle stays as far as the new count allows.
  void SetCount(int widgetCount);
  // Turns by d degrees; returns true when the first widget in view changed.
  bool Turn(float d);
  float Rotation() const { return rotation_; }
  int HeadIndex() const { return head_; }
  int TailIndex() const { return tail_; }
  // The widget a view shows (-1: hidden) for the current head.
  int WidgetOfView(int view) const;

  // Touch: angles in degrees as the view computes them from the touch point.
  void Down(float angle, float x, float y);
  void Move(float angle, float x, float y);
  // Returns true when the release is a tap; starts a spin for a quick release.
  bool Up(bool wheelShown);
  // One frame of spin; false once it has stopped.
  bool SpinStep();
  bool Spinning() const { return spinning_; }
  float SpinSpeed() const { return speed_; }

  int spinCount = 5;
  float threshold = 3.f;
  float deAccel = 0.1f;

 private:
  int count_, views_, show_;
  float rotation_ = 0;
  int head_ = 0, tail_ = 0;
  float prevAngle_ = 0, downX_ = 0, downY_ = 0;
  bool isClick_ = false;
  std::deque<float> steps_;
  bool spinning_ = false;
  float speed_ = 0;
};
