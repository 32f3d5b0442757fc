#pragma once
// The character info popup: portrait, name, style, side and story, the skills, and for a
// character not yet owned its price and the purchase (asked first, paid in dia); its theme's
// cards open in the card list.
#include <cstdint>

#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class PopupSubLobbyCharacterInfo : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubLobbyCharacterInfo"; }
  engine::Weak<engine::ui::Image> img_Portrait, img_Race;
  engine::Weak<engine::ui::Text> txt_Name, txt_Style, txt_Race, txt_Desc, txt_Skills, txt_Buy, txt_Owned, txt_Close, txt_Cards;
  engine::Weak<engine::GameObject> btn_Buy, btn_Close, btn_Cards;

  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyCharacterInfo;
    int64_t characterId = 0;
  };

  void Initialize() override;
  // With nothing, the character shown last.
  void Show(const PopupData& data) override;
  int64_t CharacterId() const { return characterId_; }

 private:
  void Refresh();
  void AskBuy();
  int64_t characterId_ = 0;
  bool built_ = false;
};
