#pragma once
// The card list info popup: every theme card of a character, one wide row each with the card
// tile, "Lv {level} {name}", its summary and its skills at the account's level of the card.
// Read-only; one Close button.
#include <cstdint>
#include <vector>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/text.h"

class CardTile;
class CharacterData;

class PopupSubLobbyCardListInfo : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubLobbyCardListInfo"; }
  static constexpr float RowHeight = 300.f;  // at least; taller for long texts
  engine::Weak<engine::GameObject> Content, btn_Close;
  engine::Weak<engine::ui::Text> txt_Title, txt_Close;

  // The character whose theme's cards are listed (a chart row, which outlives the popup).
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyCardListInfo;
    const CharacterData* character = nullptr;
  };

  void Initialize() override;
  void Show(const PopupData& data) override;

  // The card id each row shows, in order (0: an emptied row).
  std::vector<int64_t> RowCards() const;
  // The texts of row i (title, summary, skills), for tests.
  std::vector<std::string> RowTexts(size_t i) const;

 private:
  struct Row {
    engine::Weak<engine::GameObject> root;
    engine::Weak<CardTile> tile;
    engine::Weak<engine::ui::Text> title, summary, skills;
    int64_t cardId = 0;
  };
  Row& RowAt(size_t i);
  void Fill(Row& row, int64_t cardId);
  std::vector<Row> rows_;
  bool built_ = false;
};
