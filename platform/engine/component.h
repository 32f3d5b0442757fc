#pragma once
// Base of every behaviour attached to a game object.
//
// Lifecycle, in order: Awake (when added to an object that is active in the hierarchy, else at
// its first activation), OnEnable, Start (before the component's first Update, at the start of
// the next frame's update phase), FixedUpdate / Update / LateUpdate each frame, OnDisable,
// OnDestroy. A component added during an Update receives its first Update on the next frame.
#include <string>

#include "platform/engine/object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* Owner() const { return owner_; }
  Transform& GetTransform() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, owner active in the hierarchy, and not being destroyed.
  bool IsActiveAndEnabled() const;
  // The name under which a component class registered for templates ("" for unregistered).
  virtual const char* TypeName() const { return ""; }

  // Deferred: the component is removed at the end of the frame.
  static void Destroy(Component* component);

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions of the three per-frame callbacks mark the phase unused for this
  // component, so the frame loop stops calling it: overrides must not call them.
  virtual void FixedUpdate() { skip_ |= kSkipFixed; }
  virtual void Update() { skip_ |= kSkipUpdate; }
  virtual void LateUpdate() { skip_ |= kSkipLate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  void RunAwakeAndEnable();
  void RunEnable();
  void RunDisable();

  static constexpr unsigned char kSkipFixed = 1, kSkipUpdate = 2, kSkipLate = 4;

  GameObject* owner_ = nullptr;
  unsigned char skip_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_ran_ = false;  // OnEnable ran without a matching OnDisable yet
};

}  // namespace engine
