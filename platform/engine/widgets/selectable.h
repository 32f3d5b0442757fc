#pragma once
// Base of the interactive widgets: the interactable flag (combined with every CanvasGroup
// above), the pressed state, and an optional colour-tint transition on a target graphic.
// The tint multiplies the graphic's own colour; a colour set on the graphic by other code
// becomes the new base.
#include "platform/engine/component.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine::ui {
class Graphic;
}

namespace engine::widgets {

class Selectable : public Component, public input::PointerDownHandler, public input::PointerUpHandler {
 public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The own flag and every CanvasGroup above allow interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  ColorBlock& Colors() { return colors_; }
  const ColorBlock& Colors() const { return colors_; }
  ui::Graphic* TargetGraphic() const;
  void SetTargetGraphic(ui::Graphic* g);

  void OnPointerDown(input::PointerEventData& e) override;
  void OnPointerUp(input::PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyTransition(); }
  void OnDisable() override;
  void Update() override { ApplyTransition(); }
  void ApplyTransition();

  bool interactable_ = true;
  bool pressed_ = false;
  Transition transition_ = Transition::None;
  ColorBlock colors_;
  Weak<ui::Graphic> target_graphic_;

 private:
  Color base_color_;
  Color applied_color_;
  bool tinted_ = false;
};

}  // namespace engine::widgets
