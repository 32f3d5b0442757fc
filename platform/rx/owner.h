#pragma once
// The object a piece of frame work belongs to. The work ends once the owner is destroyed (or
// marked for destruction) and waits while the owner is inactive in the hierarchy. Held by
// generation-checked handle, so a stale owner reads as dead instead of dangling.
#include <cstddef>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace rx {

class Owner {
 public:
  Owner() = default;
  Owner(std::nullptr_t) {}  // NOLINT: no owner
  Owner(const engine::GameObject* object) : object_(object), set_(object != nullptr) {}  // NOLINT
  // A component owner also ends when the component alone is removed.
  Owner(const engine::Component* component)  // NOLINT
      : object_(component ? component->Owner() : nullptr), component_(component), set_(component != nullptr) {}

  bool IsSet() const { return set_; }
  bool Alive() const {
    if (!set_) return true;
    if (component_.GetHandle() && !component_.Alive()) return false;
    return object_.Alive();
  }
  bool Active() const {
    if (!set_) return true;
    engine::GameObject* o = object_.Get();
    return o && o->ActiveInHierarchy();
  }

 private:
  engine::Weak<engine::GameObject> object_;
  engine::Weak<engine::Component> component_;
  bool set_ = false;
};

}  // namespace rx
