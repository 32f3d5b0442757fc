#pragma once
// One standby list of the deck page (the character's own theme cards, or the side's shared
// cards): its cards in the model's order, rows of four, the list as tall as its rows; a tap
// on a card opens its tooltip.
#include <cstdint>

#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/layout.h"

class CardEquipView;
class InnerReUsedScroll;
class LobbyDeckPresenter;

class LobbyDeckCardView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckCardView"; }
  engine::Weak<InnerReUsedScroll> UsedScroll;
  engine::Weak<engine::widgets::LayoutElement> layout;
  engine::Weak<engine::ui::Text> txt_Title;
  float cardSizeY = 400;
  float baseSizeY = 80;

  // The list's height for its rows: the header, then one card height a row.
  void SetRows(int rows);
};

class LobbyDeckCardPresenter : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckCardPresenter"; }
  engine::Weak<LobbyDeckCardView> LobbyDeckCardView_;
  FromCardType cardType = FromCardType::Thema;

  void Init(LobbyDeckPresenter& presenter, FromCardType type);
  void ChoiceCard(CardEquipView& choiceCard);
  void AddCard(int64_t cardId);
  void RemoveCard(int cardSlotIndex);
  // The tiles show the model's list again.
  void ReSetUsedScroll();
  void RefreshCardUpdate();
  void LanguageUpdate();

 private:
  LobbyDeckPresenter* parent_ = nullptr;
};
