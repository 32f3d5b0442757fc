#pragma once
// The layout of a hand: the cancel cover of a pending event card, the pick blocker while a
// play is under way, and the credit exchange button with its gauge and counter.
#include "platform/engine/component.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"

class EaseFloatingComponent;

class HandView : public engine::Component {
 public:
  const char* TypeName() const override { return "HandView"; }
  engine::Weak<engine::ui::Image> EventLineRemoveImg;
  engine::Weak<engine::ui::Image> DisableCardPick;
  engine::Weak<engine::widgets::Button> Btn_Mana;
  engine::Weak<engine::ui::Image> Img_ManaGuage;
  engine::Weak<engine::ui::Text> Txt_ManaGauge;
  engine::Weak<EaseFloatingComponent> Efx_ManaFloating;

  virtual void Init();
  virtual void StartGame() {}
  virtual void ObservableInit() {}
  virtual void UpdateManaReduce() {}

  void ShowEventLineRemoveImg(bool show);
  void ShowDisableCardPick(bool show);

 protected:
  void Start() override { ObservableInit(); }
};

// A marker of the player's hand area; carries nothing.
class PlayerHandView : public engine::Component {
 public:
  const char* TypeName() const override { return "PlayerHandView"; }
};
