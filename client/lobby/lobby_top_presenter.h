#pragma once
// The lobby's top bar: the player's name and level, gold and diamonds.
#include "platform/engine/component.h"
#include "platform/engine/ui/text.h"

class LobbyTopPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyTopPresenter"; }
  engine::Weak<engine::ui::Text> txt_Nick;
  engine::Weak<engine::ui::Text> txt_Level;
  engine::Weak<engine::ui::Text> txt_Gold;
  engine::Weak<engine::ui::Text> txt_Dia;
  void Refresh();
};
