#pragma once
// An on/off switch: its background sprite and the knob's side show the state.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class SwitchBox : public engine::Component {
 public:
  const char* TypeName() const override { return "SwitchBox"; }
  engine::Weak<engine::ui::Text> descTxt;
  engine::Weak<engine::GameObject> circle, onSide, offSide;
  engine::Weak<engine::ui::Image> Background;
  engine::render::Sprite on, off;

  void Init(const std::string& desc, bool isOn);
  void SetSwitch(bool isOn);
};
