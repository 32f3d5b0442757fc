/*
 * Declares a component that keeps its pushed state in a reactive property, so other code can
 * subscribe to it, and refers to its button and two game objects weakly, without keeping them
 * alive.
 */
#pragma once
// A button that stays pushed in until it is clicked again.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/reactive_property.h"

class PushedButton : public engine::Component {
 public:
  const char* TypeName() const override { return "PushedButton"; }
  engine::Weak<engine::widgets::Button> PushButton;
  engine::Weak<engine::GameObject> Active;
  engine::Weak<engine::GameObject> Object;
  rx::ReactiveProperty<bool> IsPushed{false};
  bool IsLock = false;

  void OnClickPushButton();
  void UpdatePushed(bool isPushed);

 protected:
  void Awake() override;
  void Start() override;
};
