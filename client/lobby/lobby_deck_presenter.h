#pragma once
// The deck page: the character carousel on top, the equip area with its presets and the buy
// panel, the replace-mode banner and the two standby lists, all on one upright scroll. It ties
// them to the deck model: another character in the middle of the carousel switches the whole
// page to that character's decks; a tap on a card opens its tooltip (Info, Use or Remove);
// Use into a full deck, or a support card over the limit, starts replace mode, in which the
// next tap on an equipped card swaps it out. Other screens call it to refresh card levels.
#include <cstdint>
#include <vector>

#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class CardEquipView;
class LobbyChangeDeckView;
class LobbyDeckCardPresenter;
class LobbyDeckCharacterPresenter;
class LobbyDeckEquipPresenter;
class LobbyDeckView;
class PopupLobby;
class SelectCardToolTipView;

class LobbyDeckPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckPresenter"; }
  static constexpr float TooltipScrollSeconds = 0.2f;
  static constexpr float ReplaceScrollSeconds = 0.15f;
  engine::Weak<LobbyDeckView> LobbyDeckView_;
  engine::Weak<SelectCardToolTipView> SelectCardToolTipView_;
  engine::Weak<LobbyChangeDeckView> LobbyChangeView;
  engine::Weak<LobbyDeckCharacterPresenter> DeckCharacterPresenter;
  engine::Weak<LobbyDeckEquipPresenter> DeckEquipPresenter;
  std::vector<engine::Weak<LobbyDeckCardPresenter>> DeckCardPresenter;  // 0 theme cards, 1 shared cards
  bool IsStandbyChangeCard = false;  // replace mode
  bool IsChangeDB = false;           // the carousel chose another character while the page was shown

  void Init(PopupLobby& lobby);
  PopupLobby* Lobby() const { return lobby_; }
  // Card levels and marks on every tile, the carousel's cards and the home page again.
  void RefreshCardUpdate();
  void LanguageUpdate();
  // Tooltip cleared, banner hidden, no tile blinking, replace mode off.
  void AllHideSubWindow();
  void ClearToolTip();
  void ShowSelectCardToolTip(int cardIndex, CardEquipView* cardView, FromCardType fromType, int64_t cardID);
  // Use or Remove of the card in the tooltip.
  void SwapCard();
  void StandByChangeCard();
  // A tap on an equipped card in replace mode: the waiting card takes its place.
  void ChangeCard(int64_t choiceCardID, int slotIndex);
  void CharacterCardChanged(int index);
  // A support card picked in the support picker: equipped, or replace mode.
  void UseSupportCard(int64_t cardId);

  bool IsTooltipShown() const;
  int64_t TooltipCard() const;
  // The tiles, for tests and the screens that point at them.
  CardEquipView* SlotTile(size_t tile) const;
  CardEquipView* StandbyTile(FromCardType list, size_t position) const;

 private:
  void ShowPage();
  void HidePage();
  void OpenCharacterInfo(int index);
  void ScrollTo(float y, float seconds);
  PopupLobby* lobby_ = nullptr;
  uint64_t scrollSerial_ = 0;
};
