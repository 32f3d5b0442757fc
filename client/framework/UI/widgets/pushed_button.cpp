/*
 * Turns clicks into a flip of IsPushed and lets a watch on that property update the visuals, so a
 * change made by code looks the same as a click.
 */
#include "client/framework/UI/widgets/pushed_button.h"

#include "platform/rx/watch.h"

using engine::Weak;

void PushedButton::Awake() {
  if (auto* a = Active.Get()) a->SetActive(false);
}

void PushedButton::Start() {
  Weak<PushedButton> self(this);
  if (auto* b = PushButton.Get()) b->OnClick().Connect([self] {
      // The click handler can be called after this component is gone, hence the check.
      if (auto* s = self.Get(); s && self.Alive()) s->OnClickPushButton();
    });
  rx::Watch(this, [self] { return self->IsPushed.Value(); }).Subscribe([self](const bool& pushed) { self->UpdatePushed(pushed); });
}

void PushedButton::OnClickPushButton() {
  if (IsLock) return;
  IsPushed.SetValue(!IsPushed.Value());
}

void PushedButton::UpdatePushed(bool isPushed) {
  if (auto* a = Active.Get()) a->SetActive(isPushed);
  // Sets the position outright, so Object should rest at its parent's origin; pushed moves it 4
  // down.
  if (auto* o = Object.Get()) o->GetTransform().SetLocalPosition(isPushed ? engine::Vec3{0, -4, 0} : engine::Vec3{0, 0, 0});
}
