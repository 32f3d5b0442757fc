/*
 * Recolours and shifts a button's label as the button's state changes. InitComponent records the
 * label's own colour and position, and the other methods build on them, so it has to run first.
 */
#include "client/framework/UI/widgets/text_color_change_by_button.h"

void TextColorChangeByButton::InitComponent() {
  _button = Owner()->GetComponent<engine::widgets::Selectable>();
  _text = Owner()->GetComponentInChildren<engine::ui::Text>(true);
  if (auto* t = _text.Get()) {
    // Running this again while the label is pressed would record the pressed colour and position
    // as the normal ones.
    _textNormalColor = t->GetColor();
    _textNormalPosition = t->GetTransform().LocalPosition();
    // With a normal y of 10 and TextPressY 2, the pressed y is 8.
    _textPressPosition = _textNormalPosition - engine::Vec3{0, static_cast<float>(TextPressY), 0};
  }
}

void TextColorChangeByButton::OnNormal() { ShowState(_textNormalColor, _textNormalPosition); }

void TextColorChangeByButton::OnPress() { ShowState(TextPressColor, _textPressPosition); }

// A button that cannot be pressed shows the disabled colour whatever the pointer does.
void TextColorChangeByButton::ShowState(engine::Color color, engine::Vec3 position) {
  auto* t = _text.Get();
  auto* b = _button.Get();
  if (!t || !b) return;
  if (!b->IsInteractable()) {
    OnButtonDisable();
    return;
  }
  t->SetColor(color);
  t->GetTransform().SetLocalPosition(position);
}

void TextColorChangeByButton::OnButtonDisable() {
  if (auto* t = _text.Get()) {
    t->SetColor(TextDisabledColor);
    t->GetTransform().SetLocalPosition(_textNormalPosition);
  }
}
