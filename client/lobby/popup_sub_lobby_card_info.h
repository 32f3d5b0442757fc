#pragma once
// The card info popup: the card large, its grade, texts and numbers, and the level-up with its
// gold price when the card has the experience for it.
#include <cstdint>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/text.h"

class CardTile;

class PopupSubLobbyCardInfo : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubLobbyCardInfo"; }
  engine::Weak<engine::GameObject> TileHolder, btn_LevelUp, btn_Close;
  engine::Weak<engine::ui::Text> txt_Name, txt_Grade, txt_Desc, txt_Story, txt_Stats, txt_LevelUp, txt_Close;

  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyCardInfo;
    int64_t cardId = 0;
  };

  void Initialize() override;
  // With nothing, the card shown last.
  void Show(const PopupData& data) override;
  int64_t CardId() const { return cardId_; }

 private:
  void Refresh();
  void LevelUp();
  engine::Weak<CardTile> tile_;
  int64_t cardId_ = 0;
  bool built_ = false;
};
