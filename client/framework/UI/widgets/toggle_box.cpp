/*
 * Keeps toggles of one group exclusive. Each toggle watches its own value, shows or hides its mark
 * and, once on, reports to its group, which switches its toggles off and then the reporting one on
 * again. Toggles join the group in Start and leave it in OnDestroy.
 */
#include "client/framework/UI/widgets/toggle_box.h"

#include "platform/rx/watch.h"

using engine::Weak;

rx::Observable<bool> ToggleBox::ObserveEveryValueChanged() {
  Weak<ToggleBox> self(this);
  return rx::Watch(this, [self] { return self->isOn.Value(); });
}

void ToggleBox::Start() {
  if (auto* o = OnBox.Get()) o->SetActive(false);
  Weak<ToggleBox> self(this);
  ObserveEveryValueChanged().Subscribe([self](const bool& on) {
    auto* s = self.Get();
    if (!s) return;
    if (auto* o = s->OnBox.Get()) o->SetActive(on);
    // Only "on" reports go to the group: an "off" report would switch the whole group off.
    if (on)
      if (auto* g = s->Group.Get()) g->UpdateToggle(s, true);
  });
  if (auto* g = Group.Get()) g->RegistToggle(this);
}

void ToggleBox::OnDestroy() {
  if (auto* g = Group.Get()) g->UnRegistToggle(this);
}

void ToggleBoxGroup::RegistToggle(ToggleBox* toggle) {
  for (auto& t : toggles)
    if (t.Get() == toggle) return;
  toggles.emplace_back(toggle);
}

void ToggleBoxGroup::UnRegistToggle(ToggleBox* toggle) {
  // Entries whose toggles are already gone are swept out at the same time.
  std::erase_if(toggles, [toggle](const Weak<ToggleBox>& t) { return !t.Get() || t.Get() == toggle; });
}

void ToggleBoxGroup::UpdateToggle(ToggleBox* toggle, bool isOn) {
  for (auto& t : toggles)
    if (auto* box = t.Get()) box->SetIsOn(false);
  // The loop has switched this toggle off as well, so it needs setting again; a null toggle leaves
  // the group all off.
  if (toggle) toggle->SetIsOn(isOn);
}
