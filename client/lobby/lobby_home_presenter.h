#pragma once
// The home page: the selected character's portrait, name and side, the Play and Training
// buttons.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class PopupLobby;

class LobbyHomePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyHomePresenter"; }
  engine::Weak<engine::ui::Text> txt_CharName, txt_CharStyle, txt_Race;
  engine::Weak<engine::ui::Image> img_Portrait, img_Race;
  engine::Weak<engine::GameObject> btn_Play, btn_Training;
  engine::Weak<engine::ui::Text> txt_Play, txt_Training;

  void Init(PopupLobby& lobby);
  void Refresh();
  void LanguageUpdate();
  // Levels the account up as far as its experience reaches, and writes a new level.
  void LevelCheck();

 private:
  PopupLobby* lobby_ = nullptr;
};
