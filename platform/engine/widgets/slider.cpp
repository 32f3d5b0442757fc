/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle. Pointer
 * input becomes a 0..1 fraction of the track, then a value, and ends in Set, as do the value and
 * range setters. Set clamps, redraws and emits only if the value changed.
 */
#include "platform/engine/widgets/slider.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/widgets/ui_util.h"

namespace engine::widgets {

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = min_;
  // The bounds are sorted because std::clamp needs low <= high, and a minimum above the maximum is
  // accepted here.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  // Rounding after the clamp can't leave the range, since whole-number mode keeps both bounds
  // rounded too.
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float nv = Clamp(v);
  if (nv == value_) {
    // The range may have changed even if the value has not: 5 in 0..10 fills half, in 0..20 a
    // quarter.
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  if (notify) on_value_changed_.Emit(value_);
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_ = whole_ ? std::round(v) : v;
  // Clamps the current value to the new range, which may emit a change.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_ = whole_ ? std::round(v) : v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  if (on) {
    min_ = std::round(min_);
    max_ = std::round(max_);
  }
  Set(value_, true);
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (min_ == max_) return 0;
  // Also works for a reversed range: 7 between 10 and 0 gives 0.3.
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.f, 1.f)); }

void Slider::SetFillRect(GameObject* o) {
  fill_rect_ = o;
  UpdateVisuals();
}

void Slider::SetHandleRect(GameObject* o) {
  handle_rect_ = o;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  if (GameObject* fill = fill_rect_.Get()) {
    Vec2 amin{0, 0}, amax{1, 1};
    float* lo = axis == 0 ? &amin.x : &amin.y;
    float* hi = axis == 0 ? &amax.x : &amax.y;
    // Reversed directions grow from the far end: n = 0.25 fills 0.75..1.
    if (reverse) *lo = 1 - n;
    else *hi = n;
    fill->GetTransform().SetAnchors(amin, amax);
  }
  if (GameObject* handle = handle_rect_.Get()) {
    Vec2 amin{0, 0}, amax{1, 1};
    float pos = reverse ? 1 - n : n;
    // Equal anchors on the slider's axis pin the handle to one point; the other axis stays
    // stretched.
    if (axis == 0) amin.x = amax.x = pos;
    else amin.y = amax.y = pos;
    handle->GetTransform().SetAnchors(amin, amax);
  }
}

void Slider::ValueFromPointer(Vec2 screen) {
  // The fill's parent (the fill area) is the track; without a fill, the slider's own rect.
  GameObject* track = fill_rect_.Get() && fill_rect_.Get()->Parent() ? fill_rect_.Get()->Parent() : Owner();
  Vec2 local;
  if (!ScreenToLocal(track->GetTransform(), screen, local)) return;
  Rect r = track->GetTransform().LocalRect();
  const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  float size = axis == 0 ? r.w : r.h;
  if (size <= 0) return;
  // Measured from the track's low edge: local x 0 on a track starting at -50 and 200 wide gives
  // 0.25. Points off the track are clamped by SetNormalizedValue.
  float n = axis == 0 ? (local.x - r.x) / size : (local.y - r.y) / size;
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(input::PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) ValueFromPointer(e.position);
}

void Slider::OnDrag(input::PointerEventData& e) {
  if (IsInteractable()) ValueFromPointer(e.position);
}

}  // namespace engine::widgets
