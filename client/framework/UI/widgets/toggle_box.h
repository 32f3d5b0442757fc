#pragma once
// A toggle with an "on" mark, and the group that keeps at most one of its toggles on.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

class ToggleBoxGroup;

class ToggleBox : public engine::Component {
 public:
  const char* TypeName() const override { return "ToggleBox"; }
  engine::Weak<engine::GameObject> OnBox;
  engine::Weak<ToggleBoxGroup> Group;
  rx::ReactiveProperty<bool> isOn{false};

  bool IsOn() const { return isOn.Value(); }
  void SetIsOn(bool on) { isOn.SetValue(on); }
  rx::Observable<bool> ObserveEveryValueChanged();

 protected:
  void Start() override;
  void OnDestroy() override;
};

class ToggleBoxGroup : public engine::Component {
 public:
  const char* TypeName() const override { return "ToggleBoxGroup"; }
  std::vector<engine::Weak<ToggleBox>> toggles;

  void RegistToggle(ToggleBox* toggle);
  void UnRegistToggle(ToggleBox* toggle);
  // Every registered toggle off, then `toggle` to isOn.
  void UpdateToggle(ToggleBox* toggle, bool isOn);
  void NotifyToggleOn(ToggleBox* toggle, bool isOn) { UpdateToggle(toggle, isOn); }
};
