#pragma once
// An on/off toggle and the group that keeps at most one of its toggles on.
//
// Turning a grouped toggle on turns the group's others off. Turning the last toggle of a
// group off is refused unless the group allows switching off (it stays on). The checkmark
// graphic is enabled exactly while the toggle is on.
#include <vector>

#include "platform/engine/widgets/selectable.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
}

namespace engine::widgets {

class ToggleGroup;

class Toggle : public Selectable, public input::PointerClickHandler {
 public:
  const char* TypeName() const override { return "Toggle"; }
  bool IsOn() const { return is_on_; }
  // `notify` false changes the state without emitting OnValueChanged.
  void SetIsOn(bool on, bool notify = true);
  ToggleGroup* Group() const;
  void SetGroup(ToggleGroup* group);
  ui::Graphic* Checkmark() const;
  void SetCheckmark(ui::Graphic* g);
  Signal<bool>& OnValueChanged() { return on_value_changed_; }

  void OnPointerClick(input::PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Apply(bool on, bool notify);
  void ShowCheckmark();

  bool is_on_ = false;
  Weak<ToggleGroup> group_;
  Weak<ui::Graphic> checkmark_;
  Signal<bool> on_value_changed_;
  bool registered_ = false;

 public:
  static void RegisterType(ComponentRegistry& registry);
};

class ToggleGroup : public Component {
 public:
  const char* TypeName() const override { return "ToggleGroup"; }
  bool AllowSwitchOff() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool on) { allow_switch_off_ = on; }

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle off (called by a toggle that turned on).
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  // Turns every toggle off, whatever AllowSwitchOff says.
  void SetAllTogglesOff(bool notify = true);

 protected:
  void Start() override;  // without switch-off, exactly one toggle ends up on

 private:
  std::vector<Weak<Toggle>> toggles_;
  bool allow_switch_off_ = false;

 public:
  static void RegisterType(ComponentRegistry& registry);
};

}  // namespace engine::widgets
