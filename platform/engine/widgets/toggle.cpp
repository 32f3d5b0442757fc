/*
 * Implements an on/off widget and a group that makes its toggles exclusive. Toggles join the group
 * while enabled and hold it weakly, as it holds them. SetIsOn applies the group's rules, while
 * Apply only changes the state, checkmark and signal; the group calls Apply on the others so that
 * those rules don't run again.
 */
#include "platform/engine/widgets/toggle.h"

#include <algorithm>

#include "platform/engine/ui/graphic.h"

namespace engine::widgets {

void Toggle::Awake() {
  Selectable::Awake();
  ShowCheckmark();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (auto* g = group_.Get()) {
    g->RegisterToggle(this);
    registered_ = true;
    // A toggle that was on while disabled takes over the group when it returns, without emitting
    // for the ones it turns off.
    if (is_on_) g->NotifyToggleOn(this, false);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (auto* g = group_.Get(); g && registered_) g->UnregisterToggle(this);
  registered_ = false;
}

void Toggle::OnDestroy() {
  if (auto* g = group_.Get(); g && registered_) g->UnregisterToggle(this);
  registered_ = false;
}

ToggleGroup* Toggle::Group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  // Must come before group_ is replaced, or the old group would keep this toggle in its list.
  if (auto* old = group_.Get(); old && registered_) old->UnregisterToggle(this);
  registered_ = false;
  group_ = group;
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    registered_ = true;
    if (is_on_) group->NotifyToggleOn(this);
  }
}

ui::Graphic* Toggle::Checkmark() const { return checkmark_.Get(); }

void Toggle::SetCheckmark(ui::Graphic* g) {
  checkmark_ = g;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (auto* g = checkmark_.Get()) g->SetEnabled(is_on_);
}

void Toggle::SetIsOn(bool on, bool notify) {
  ToggleGroup* g = group_.Get();
  if (g && registered_ && g->IsActiveAndEnabled()) {
    if (on) {
      // This toggle changes first, so its listeners run while the previous one is still on.
      Apply(true, notify);
      g->NotifyToggleOn(this, notify);
      return;
    }
    // The last one on stays on unless the group allows none.
    if (is_on_ && !g->AllowSwitchOff()) {
      bool other_on = false;
      for (Toggle* t : g->ActiveToggles()) other_on |= (t != this);
      if (!other_on) return;
    }
  }
  Apply(on, notify);
}

void Toggle::Apply(bool on, bool notify) {
  // Listeners hear only real changes, however often the group repeats a state.
  if (is_on_ == on) return;
  is_on_ = on;
  ShowCheckmark();
  if (notify) on_value_changed_.Emit(on);
}

void Toggle::OnPointerClick(input::PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (!t) return;
  for (auto& w : toggles_)
    if (w.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also drops entries whose toggle is gone.
  std::erase_if(toggles_, [t](const Weak<Toggle>& w) { return !w.Get() || w.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (auto& w : toggles_)
    if (Toggle* t = w.Get(); t && !t->IsDestroying()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Snapshot: handlers of the changes may register or unregister toggles.
  for (Toggle* t : Toggles())
    if (t != on) t->Apply(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Apply skips the last-one-on check in SetIsOn, so the group can end with none on.
  for (Toggle* t : Toggles()) t->Apply(false, notify);
}

void ToggleGroup::Start() {
  if (allow_switch_off_) return;
  auto on = ActiveToggles();
  if (on.empty()) {
    auto all = Toggles();
    if (!all.empty()) all.front()->SetIsOn(true);
  } else {
    // The earliest registered toggle that is on wins: with A, B and C on, B and C go off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->Apply(false, true);
  }
}

}  // namespace engine::widgets
