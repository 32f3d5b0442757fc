/*
 * Turns touch angles into a clamped rotation and the window of widgets in view. Down, Move and Up
 * follow one touch, and Up may start a spin that the caller advances with SpinStep each frame.
 * Drag and spin both go through Turn, so they share its limits.
 */
#include "client/lobby/lobby_wheel_model.h"

#include <algorithm>
#include <cmath>

bool LobbyWheelModel::Turn(float d) {
  const float r = std::max(0.f, rotation_ + d);
  const int k = static_cast<int>(r / kStep);
  int head;
  if (show_ + k < count_) {
    rotation_ = r;
    head = k;
  } else {
    // With 10 widgets and 5 shown, 250 degrees gives step 6, past the end, so head becomes 5 and
    // the angle 200.
    head = std::max(0, count_ - show_);
    rotation_ = static_cast<float>(head) * kStep;
  }
  if (head == head_) return false;
  head_ = head;
  tail_ = views_ > 0 ? (head + views_ - 1) % views_ : 0;
  return true;
}

void LobbyWheelModel::SetCount(int widgetCount) {
  count_ = widgetCount;
  Turn(0);
}

int LobbyWheelModel::WidgetOfView(int view) const {
  if (views_ <= 0 || view < 0 || view >= views_) return -1;
  // The views hold a window of consecutive widgets starting at head, reused at both ends.
  const int offset = ((view - head_ % views_) + views_) % views_;
  const int widget = head_ + offset;
  return widget < count_ ? widget : -1;
}

void LobbyWheelModel::Down(float angle, float x, float y) {
  spinning_ = false;
  downX_ = x;
  downY_ = y;
  prevAngle_ = angle;
  isClick_ = true;
  steps_.clear();
}

void LobbyWheelModel::Move(float angle, float x, float y) {
  if (x < 0 || y < 0) return;
  const float step = angle - prevAngle_;
  Turn(step);
  prevAngle_ = angle;
  if (static_cast<int>(steps_.size()) > spinCount) steps_.pop_front();
  steps_.push_back(step);
  if (isClick_ && std::hypot(x - downX_, y - downY_) >= kClickDistance) isClick_ = false;
}

bool LobbyWheelModel::Up(bool wheelShown) {
  const bool tap = isClick_;
  isClick_ = false;
  if (static_cast<int>(steps_.size()) >= spinCount - 1) {
    float sum = 0;
    for (float s : steps_) sum += s;
    if (std::fabs(sum) >= threshold && wheelShown) {
      // The mean of the last steps becomes the degrees turned per frame.
      speed_ = sum / static_cast<float>(steps_.size());
      spinning_ = true;
    }
  }
  steps_.clear();
  return tap;
}

bool LobbyWheelModel::SpinStep() {
  if (!spinning_) return false;
  if (std::fabs(speed_) < 0.1f) {
    spinning_ = false;
    return false;
  }
  Turn(speed_);
  speed_ *= (1.f - deAccel);
  return true;
}
