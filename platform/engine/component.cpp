/*
 * Turns changes of enabled state, activation and destruction into paired lifecycle callbacks.
 * Flags record which callbacks have run, so overlapping requests do not repeat them.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/lifetime.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->ActiveInHierarchy() && !owner_->IsDestroying();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->MarkLayoutChanged();
  // Before Awake, or on an inactive object, only the flag changes; RunAwakeAndEnable reads it on
  // activation.
  if (!owner_ || !owner_->ActiveInHierarchy() || !awoken_) return;
  if (enabled)
    RunEnable();
  else
    RunDisable();
}

void Component::RunAwakeAndEnable() {
  if (!awoken_) {
    awoken_ = true;
    Awake();
    // Awake may have deactivated the object or disabled the component.
    if (destroying_ || !owner_->ActiveInHierarchy()) return;
  }
  if (enabled_) RunEnable();
}

void Component::RunEnable() {
  // Awake may itself call SetEnabled and reach this first; the flag stops a second OnEnable.
  if (enable_ran_) return;
  enable_ran_ = true;
  OnEnable();
}

void Component::RunDisable() {
  if (!enable_ran_) return;
  enable_ran_ = false;
  OnDisable();
}

void Component::RunDestroy() {
  if (destroy_ran_) return;
  destroy_ran_ = true;
  // Set before the callbacks, so IsActiveAndEnabled is already false inside OnDisable and
  // OnDestroy.
  destroying_ = true;
  RunDisable();
  if (awoken_) OnDestroy();
  Lifetime::EndOwnedBy(*this);  // its timers, tweens, watches and waits end here, at once
}

void Component::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  // Marked at once, so a repeated Destroy queues nothing more.
  component->destroying_ = true;
  if (component->owner_) component->owner_->MarkLayoutChanged();
  World::Get().QueueDestroy(component->GetHandle());
}

}  // namespace engine
