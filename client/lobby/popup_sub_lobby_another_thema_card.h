#pragma once
// The support picker: the theme cards the side's other bought characters can lend, minus those
// already in the current preset. A tap picks a card; Info opens it, Use hands it to the deck
// page (equipped, or replace mode when the deck is full) and closes the picker.
#include <cstdint>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/text.h"

class CardTile;
class CharacterData;

class PopupSubLobbyAnotherThemaCard : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubLobbyAnotherThemaCard"; }
  static constexpr int Columns = 4;
  static constexpr float CellW = 225.f, CellH = 290.f;
  engine::Weak<engine::GameObject> Content, btn_Close, btn_Info, btn_Use;
  engine::Weak<engine::ui::Text> txt_Title, txt_Close, txt_Info, txt_Use, txt_Picked, txt_Empty;

  // The character whose deck borrows a card (a chart row, which outlives the popup).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyAnotherThemaCard;
    const CharacterData* character = nullptr;
  };

  void Initialize() override;
  void Show(const PopupData& data) override;

  const std::vector<int64_t>& Cards() const { return cards_; }
  void Pick(size_t index);
  int64_t Picked() const { return picked_; }
  void Use();
  void Info();

 private:
  std::vector<int64_t> cards_;
  std::vector<engine::Weak<CardTile>> tiles_;
  int64_t picked_ = 0;
  bool built_ = false;
};
