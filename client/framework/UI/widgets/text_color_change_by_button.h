/*
 * Declares a component that records a label's normal look at start and goes back to it on enable
 * while the button is interactable.
 */
#pragma once
// A button's label follows its state: pressed colour and offset, disabled colour.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/selectable.h"

class TextColorChangeByButton : public engine::Component {
 public:
  const char* TypeName() const override { return "TextColorChangeByButton"; }
  engine::Color TextPressColor = engine::Color::White();
  engine::Color TextDisabledColor{0.5f, 0.5f, 0.5f, 1};
  // Read once, in InitComponent; a later change has no effect until that runs again.
  int TextPressY = 2;
  engine::Weak<engine::ui::Text> _text;
  engine::Weak<engine::widgets::Selectable> _button;
  engine::Color _textNormalColor;
  engine::Vec3 _textNormalPosition, _textPressPosition;

  void InitComponent();
  void InitBtnEvt() {}
  void OnNormal();
  void OnPress();
  void OnButtonDisable();
  void ShowState(engine::Color color, engine::Vec3 position);

 protected:
  void Start() override { InitComponent(); }
  // If this runs before Start, _text is still empty and ShowState returns without doing anything.
  void OnEnable() override { OnNormal(); }
};
