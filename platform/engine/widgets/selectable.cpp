/*
 * Tracks whether a widget can be used and is pressed, and tints a graphic to match. Input and
 * state changes call ApplyTransition, which also runs on each Update and so picks up changes in
 * the groups above. base_color_ holds the untinted colour, to be put back on disable or when the
 * target changes.
 */
#include "platform/engine/widgets/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/widgets/ui_util.h"

namespace engine::widgets {

void Selectable::Awake() {
  if (!target_graphic_.Get()) target_graphic_ = Owner()->GetComponent<ui::Graphic>();
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  ApplyTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && Owner() && GroupsAllowInteraction(Owner()); }

ui::Graphic* Selectable::TargetGraphic() const { return target_graphic_.Get(); }

void Selectable::SetTargetGraphic(ui::Graphic* g) {
  if (tinted_)
    if (auto* old = target_graphic_.Get()) old->SetColor(base_color_);
  // Makes ApplyTransition take the new graphic's own colour as the base.
  tinted_ = false;
  target_graphic_ = g;
  ApplyTransition();
}

void Selectable::OnPointerDown(input::PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTransition();
}

void Selectable::OnPointerUp(input::PointerEventData&) {
  pressed_ = false;
  ApplyTransition();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (tinted_)
    if (auto* g = target_graphic_.Get()) g->SetColor(base_color_);
  tinted_ = false;
}

void Selectable::ApplyTransition() {
  if (transition_ != Transition::ColorTint) return;
  ui::Graphic* g = target_graphic_.Get();
  if (!g) return;
  // Only a colour other than the last one applied becomes the base; otherwise a 0.78 tint would
  // multiply again on each call.
  if (!tinted_ || !(g->GetColor() == applied_color_)) base_color_ = g->GetColor();
  const Color tint = !IsInteractable() ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal;
  applied_color_ = base_color_ * tint;
  tinted_ = true;
  g->SetColor(applied_color_);
}

}  // namespace engine::widgets
