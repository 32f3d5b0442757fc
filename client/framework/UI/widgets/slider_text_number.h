#pragma once
// Shows a slider's value as a whole number (divided by `percent`).
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/slider.h"

class SliderTextNumber : public engine::Component {
 public:
  const char* TypeName() const override { return "SliderTextNumber"; }
  engine::Weak<engine::widgets::Slider> slider;
  int64_t percent = 1;
  bool reverse = false;
  engine::Weak<engine::ui::Text> numberText;

 protected:
  void Start() override;
};
