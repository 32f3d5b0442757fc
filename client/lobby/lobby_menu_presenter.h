#pragma once
// The lobby's menu bar: one tab per page; a tap opens that page and the highlight follows the
// page shown.
#include <functional>

#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class LobbyMenuPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyMenuPresenter"; }
  engine::Weak<engine::GameObject> btn_Shop, btn_Home, btn_Deck;
  engine::Weak<engine::ui::Text> txt_Shop, txt_Home, txt_Deck;
  engine::Weak<engine::GameObject> img_Active;

  void Init(std::function<void(LobbyMenuState)> select);
  void Refresh(LobbyMenuState state);
  void LanguageUpdate();
};
