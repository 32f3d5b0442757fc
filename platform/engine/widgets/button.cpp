/*
 * Sends pointer clicks and presses from code through one check before emitting the signal.
 */
#include "platform/engine/widgets/button.h"

namespace engine::widgets {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  on_click_.Emit();
}

void Button::OnPointerClick(input::PointerEventData&) { Press(); }

}  // namespace engine::widgets
