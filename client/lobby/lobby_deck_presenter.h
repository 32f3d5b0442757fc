#pragma once
// The deck page: the character strip (a tap selects an owned character or opens a locked one's
// info for purchase), the three presets (a locked one offers its purchase), the 12 equip slots,
// the cards standing by (a tap equips into the first empty slot) and the support count.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

class CardTile;
class PopupLobby;

class LobbyDeckPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckPresenter"; }
  static constexpr int StandbyShown = 6;
  engine::Weak<engine::ui::Text> txt_Title, txt_Support, txt_Average, txt_Standby;
  engine::Weak<engine::GameObject> Characters, Slots, Standby;
  std::vector<engine::Weak<engine::GameObject>> presets;

  void Init(PopupLobby& lobby);
  void Refresh();
  void LanguageUpdate() { Refresh(); }

 private:
  void TouchCharacter(int index);
  void TouchPreset(int index);
  void TouchStandby(int position);
  PopupLobby* lobby_ = nullptr;
  std::vector<engine::Weak<engine::GameObject>> chips_;
  std::vector<engine::Weak<CardTile>> slots_, standby_;
  // What each standby tile shows: its list and position in it.
  std::vector<std::pair<int, int>> standbyFrom_;
};
