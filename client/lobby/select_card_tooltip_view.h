#pragma once
// The deck page's card tooltip: the tapped card large with its name, Info, and Use for a
// standby card or Remove for an equipped one, shown where the card is. It keeps the card it
// was opened for (the tile, its position in its list or row, where it came from, its id) while
// replace mode waits for a slot.
#include <cstdint>

#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

class CardEquipView;
class ShakeAnimation;

class SelectCardToolTipView : public engine::Component {
 public:
  const char* TypeName() const override { return "SelectCardToolTipView"; }
  engine::Weak<engine::GameObject> ChoiceDeckWindow, ChoiceDeckInfo, ChoiceDeckRemove, ChoiceDeckUse, Card, anotherCardWindow;
  engine::Weak<engine::ui::Text> NameTxt, AnotherCardTxt, txt_Info, txt_Use, txt_Remove;
  engine::Weak<ShakeAnimation> Shake;
  bool isAnotherInfoShow = true;

  void Init();
  // Keeps the card and shows the window at the tile (none for a support card picked in the
  // support picker, which has its own).
  void SetTooltipCaching(int index, CardEquipView* selectCardView, FromCardType p_fromCardType, int64_t p_cardID);
  void ClearToolTipCaching();
  void OnlyHideWindow();
  // The card info popup for the kept card; the window closes.
  void ShowCardInfoWindow();
  void LanguageUpdate();

  bool IsShown() const;
  float WindowSizeY() const { return windowSizeY_; }
  int ChoiceCardIndex() const { return choiceCardIndex_; }
  int64_t CardID() const { return cardID_; }
  FromCardType From() const { return fromCardType_; }
  CardEquipView* CurrentSelectCard() const { return currentSelectCard_.Get(); }
  CardEquipView* OwnTile() const { return tile_.Get(); }

 private:
  void SetCardInfoDetail(CardEquipView* tapped);
  engine::Weak<CardEquipView> currentSelectCard_, tile_;
  int choiceCardIndex_ = -1;
  int64_t cardID_ = 0;
  FromCardType fromCardType_ = FromCardType::None;
  float windowSizeY_ = 600;
};
