#pragma once
// The lobby's pager: the shop, home and deck pages side by side, one screen width apart; the
// page of the current state sits on screen.
#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class LobbyPagePresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyPagePresenter"; }
  static constexpr float PageWidth = 1080.f;
  engine::Weak<engine::GameObject> page_Shop, page_Home, page_Deck;
  void Show(LobbyMenuState state);
};
