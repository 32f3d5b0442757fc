#pragma once
// The deck page's equip area at work: the current preset's cards laid out on the tiles in slot
// order and packed from the first tile (a category filter shows only its kind), the average
// credit, the preset buttons (an owned preset is shown, another is offered for dia), the
// character buy panel (the purchase for dia, the starter card list), and the support button.
#include <cstdint>
#include <vector>

#include "client/lobby/lobby_deck_equip_view.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class CardEquipView;
class CardData;
class CharacterData;
class LobbyDeckPresenter;

class LobbyDeckEquipPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckEquipPresenter"; }
  using BtnType = LobbyDeckEquipView::BtnType;
  engine::Weak<LobbyDeckEquipView> View;

  void Init(LobbyDeckPresenter& presenter);
  // A preset button (also the page's set-up and a character switch).
  void OnChangePresetIndex(int index);
  void PresetImageUpdate();
  void TryBuyPreset(int index);
  void BuyPresetProcess(int index);
  void CharacterCardChanged(const CharacterData& character);
  void CheckBuyCharacter(const CharacterData& character);
  void TryToBuyCharacter();
  void ShowCharacterCardInfo();
  // Lays the tiles out again; clears the tooltip when asked and replace mode is off.
  void ReEquipCardSetting(bool isClearToolTip);
  // Shows the card on tile `index` when it exists and passes the filter.
  bool PushEquipCardView(int64_t cardID, int index, const std::vector<int64_t>& supportCardsIds, int maxSupportCardCnt);
  void CalcManaAverage();
  // A tap on equip tile `cardIndex`.
  void ChoiceCard(CardEquipView& choiceCard, int cardIndex);
  void CheckShowEquipDeckCategory(BtnType type, engine::GameObject* btn, bool clearTooltip);
  void RefreshCardUpdate();
  void OnTouchHint();
  void OnSubWindowAnotherThemaCard();
  void LanguageUpdate();
  static bool PassesFilter(BtnType type, const CardData& card);

 private:
  LobbyDeckPresenter* deck_ = nullptr;
};
