#pragma once
// A value between a minimum and a maximum, shown by a fill rect (and an optional handle).
// Setting the minimum or the maximum clamps the current value at once, so callers set the
// minimum, then the maximum, then the value: a value set before a larger maximum is cut to
// the old maximum. With whole numbers the value is rounded.
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/widgets/selectable.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
}

namespace engine::widgets {

class Slider : public Selectable, public input::DragHandler, public input::InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  const char* TypeName() const override { return "Slider"; }

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  float Value() const { return value_; }
  bool WholeNumbers() const { return whole_; }
  Direction GetDirection() const { return direction_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  void SetWholeNumbers(bool on);
  void SetDirection(Direction d);
  // 0..1 within [min, max] (0 when min == max).
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  GameObject* FillRect() const { return fill_rect_.Get(); }
  void SetFillRect(GameObject* o);
  GameObject* HandleRect() const { return handle_rect_.Get(); }
  void SetHandleRect(GameObject* o);
  Signal<float>& OnValueChanged() { return on_value_changed_; }

  void OnPointerDown(input::PointerEventData& e) override;
  void OnInitializePotentialDrag(input::PointerEventData& e) override { (void)e; }
  void OnDrag(input::PointerEventData& e) override;

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void ValueFromPointer(Vec2 screen);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Direction direction_ = Direction::LeftToRight;
  Weak<GameObject> fill_rect_;
  Weak<GameObject> handle_rect_;
  Signal<float> on_value_changed_;
};

}  // namespace engine::widgets
