#pragma once
// A scroll view: the content rect moves inside the viewport by drags, with inertia that
// decays by a deceleration rate per second, and elastic or clamped edges.
//
// The drag handlers are public and virtual so a nested scroll view can hand a drag to a
// parent instead of scrolling itself: a begin-drag event carries the drag's first movement
// in `delta`, and PointerInput::Get().TouchCount() tells a second finger.
// Time: inertia and elasticity run on real (unscaled) time, so a paused game still scrolls.
#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/object.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}

namespace engine::widgets {

class ScrollRect : public Component,
                   public input::InitializePotentialDragHandler,
                   public input::BeginDragHandler,
                   public input::DragHandler,
                   public input::EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  const char* TypeName() const override { return "ScrollRect"; }

  GameObject* Content() const { return content_.Get(); }
  void SetContent(GameObject* c) { content_ = c; }
  // The viewport (default: the scroll view's own object).
  GameObject* Viewport() const;
  void SetViewport(GameObject* v) { viewport_ = v; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType GetMovementType() const { return movement_; }
  void SetMovementType(MovementType m) { movement_ = m; }
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float DecelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = std::clamp(r, 0.f, 1.f); }
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool Dragging() const { return dragging_; }

  // 0 shows the left / bottom end of the content, 1 the right / top end.
  Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
  void StopMovement() { velocity_ = {}; }

  Signal<Vec2>& OnValueChanged() { return on_value_changed_; }

  void OnInitializePotentialDrag(input::PointerEventData& e) override;
  void OnBeginDrag(input::PointerEventData& e) override;
  void OnDrag(input::PointerEventData& e) override;
  void OnEndDrag(input::PointerEventData& e) override;

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  void SetNormalizedAxis(float v, int axis);

  Weak<GameObject> content_, viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointer_start_;
  Vec2 content_start_;
  Vec2 prev_position_;
  bool has_prev_ = false;
  Signal<Vec2> on_value_changed_;
};

}  // namespace engine::widgets
