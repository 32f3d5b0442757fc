#pragma once
// A push button: a click while interactable emits OnClick.
#include "platform/engine/widgets/selectable.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
}

namespace engine::widgets {

class Button : public Selectable, public input::PointerClickHandler {
 public:
  const char* TypeName() const override { return "Button"; }
  Signal<>& OnClick() { return on_click_; }
  // A click from code (same checks as a pointer click).
  void Press();
  void OnPointerClick(input::PointerEventData& e) override;

 private:
  Signal<> on_click_;

 public:
  static void RegisterType(ComponentRegistry& registry);
};

}  // namespace engine::widgets
