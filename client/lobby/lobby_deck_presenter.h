#pragma once
// The deck page: the character strip (a tap selects an owned character or opens a locked one's
// info for purchase), the three presets (a locked one offers its purchase), the 12 equip slots,
// the strip of cards standing by (it scrolls sideways) and the support button.
// A tap on a card opens its tooltip: Info, and Use for a standby card or Remove for an equipped
// one. Use into a full deck starts replace mode: the next tap on an equipped card swaps it out.
#include <vector>

#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

class CardTile;
class PopupLobby;

class LobbyDeckPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckPresenter"; }
  static constexpr float StandbySpacing = 170.f;
  engine::Weak<engine::ui::Text> txt_Title, txt_Support, txt_Average, txt_Standby;
  engine::Weak<engine::GameObject> Characters, Slots, Standby, btn_Support;
  std::vector<engine::Weak<engine::GameObject>> presets;
  engine::Weak<engine::GameObject> Tooltip, btn_TipInfo, btn_TipAction, Banner;
  engine::Weak<engine::ui::Text> txt_TipName, txt_TipInfo, txt_TipAction, txt_Banner;

  void Init(PopupLobby& lobby);
  void Refresh();
  void LanguageUpdate() { Refresh(); }

  // A tap on equip slot `slot` / on standby card `position` (tests and the tiles).
  void TouchSlot(int slot);
  void TouchStandby(int position);
  // The tooltip's buttons.
  void TipInfo();
  void TipAction();
  // A support card picked in the support picker: equipped, or replace mode when the deck is full.
  void UseSupportCard(int64_t cardId);
  // The support button: opens the picker, or says why not.
  void TouchSupport();
  // Closes the tooltip and ends replace mode.
  void HideSubWindows();

  bool IsReplaceMode() const { return replace_; }
  bool IsTooltipShown() const;
  int64_t TooltipCard() const { return tipCard_; }
  size_t StandbyTileCount() const { return standby_.size(); }
  CardTile* SlotTile(size_t slot) const;

 private:
  void TouchCharacter(int index);
  void TouchPreset(int index);
  void ShowTooltip(CardTile* tile, int64_t cardId, FromCardType from, int position);
  void EnterReplaceMode();
  CardTile* StandbyTile(size_t i);
  PopupLobby* lobby_ = nullptr;
  std::vector<engine::Weak<engine::GameObject>> chips_;
  std::vector<engine::Weak<CardTile>> slots_, standby_;
  engine::Weak<CardTile> waiting_;  // the banner's picture of the card waiting to go in
  // What each standby tile shows: its list and position in it.
  std::vector<std::pair<int, int>> standbyFrom_;
  // The card of the tooltip (or waiting in replace mode), where it came from and its position.
  int64_t tipCard_ = 0;
  FromCardType tipFrom_ = FromCardType::None;
  int tipPos_ = -1;
  bool replace_ = false;
};
