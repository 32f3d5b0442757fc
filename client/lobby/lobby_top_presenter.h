#pragma once
// The lobby's top bar: the player's name and level, gold and diamonds, and the counters' plus
// buttons that open the shop at its gold or dia goods.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

class PopupLobby;

class LobbyTopPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyTopPresenter"; }
  engine::Weak<engine::ui::Text> txt_Nick;
  engine::Weak<engine::ui::Text> txt_Level;
  engine::Weak<engine::ui::Text> txt_Gold;
  engine::Weak<engine::ui::Text> txt_Dia;
  engine::Weak<engine::GameObject> btn_GoldPlus;
  engine::Weak<engine::GameObject> btn_DiaPlus;
  // The shop sections the plus buttons open (`LobbyShopPresenter::SetScrollPos`).
  static constexpr int GoldSection = 2;
  static constexpr int DiaSection = 1;
  void Init(PopupLobby& lobby);
  void Refresh();
};
