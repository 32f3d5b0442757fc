/*
 * Draws the state it is given, without storing it, by swapping the background sprite and moving
 * the knob to that side's marker; absent references are skipped.
 */
#include "client/framework/UI/widgets/switch_box.h"

void SwitchBox::Init(const std::string& desc, bool isOn) {
  if (auto* t = descTxt.Get()) t->SetText(desc);
  SetSwitch(isOn);
}

void SwitchBox::SetSwitch(bool isOn) {
  if (auto* bg = Background.Get()) bg->SetSprite(isOn ? on : off);
  auto* side = (isOn ? onSide : offSide).Get();
  if (auto* knob = circle.Get(); knob && side) knob->GetTransform().SetWorldPosition(side->GetTransform().WorldPosition());
}
