#pragma once
// The new character's presentation after a purchase: its portrait on its colour, name, style
// and level 1, a flash, then its theme cards sliding up one after another; the close button
// shows when the presentation has ended and runs the opener's action once.
#include <functional>
#include <vector>

#include "client/data/records.h"
#include "client/framework/UI/popup_base.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/task/task.h"

class PopupSubBuyCharacter : public PopupSub {
 public:
  const char* TypeName() const override { return "PopupSubBuyCharacter"; }
  static constexpr float SLIDE = 150.f;
  engine::Weak<engine::GameObject> Btn_Close, Cards;
  engine::Weak<engine::ui::Image> img_Charcater, img_Blink, img_BackColor;
  engine::Weak<engine::ui::Text> txt_Name, txt_Type, txt_Level, txt_Close;

  // The character just bought.
  struct Args {
    static constexpr PopupStyle kStyle = PopupStyle::SubLobbyBuyCharacter;
    CharacterData character;
  };

  void Initialize() override;
  void Show(const PopupData& data) override;
  void SetCloseAction(std::function<void()> action) override { closeAction_ = std::move(action); }
  void Close();
  bool Presented() const { return presented_; }
  int CardsShown() const { return shown_; }

 private:
  void Reset();
  task::Task<void> Present(CharacterData character);
  std::vector<engine::Weak<engine::GameObject>> tiles_;
  std::vector<engine::Vec2> home_;
  std::function<void()> closeAction_;
  int shown_ = 0;
  bool presented_ = false, built_ = false;
};
