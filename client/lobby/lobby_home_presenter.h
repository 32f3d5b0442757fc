#pragma once
// The home page: the selected character's portrait, name and side, the Play and Training
// buttons, and the widget wheel (notices, ranking, attendance, the side's tutorial, settings).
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
  // The wheel's widget buttons, each with a child "txt" label.
  std::vector<engine::Weak<engine::GameObject>> widgets;

  void Init(PopupLobby& lobby);
  void Refresh();
  void LanguageUpdate();

 private:
  void TouchWidget(size_t index);
  PopupLobby* lobby_ = nullptr;
};
