#pragma once
// Base of every behaviour attached to a game object.
//
// Lifecycle, in order: Awake (when added to an object that is active in the hierarchy, else at
// its first activation), OnEnable, Start (before the component's first Update, at the start of
// the next frame's update phase), FixedUpdate / Update / LateUpdate each frame, OnDisable,
// OnDestroy. A component added during an Update receives its first Update on the next frame.
// OnDestroy runs at most once, and only for a component that had its Awake.
//
// Traversal order of each callback (see GameObject for the tree walks):
//   Awake, OnEnable   when added: at once; on activation: parent first, then children in sibling
//                     order, each object's components in the order they were added
//   OnDisable         on deactivation: the same order as activation (parent first)
//   Start, FixedUpdate, Update, LateUpdate
//                     every component of the world in creation order, over the list as it stood
//                     when the pass began: components added during a pass join on the next frame,
//                     components destroyed or deactivated during it are skipped from then on
//   OnDestroy         at the flush: children first (sibling order), then the object's components
//                     in reverse order of addition, then the object's on-destroyed callbacks
// Every callback may change the tree (create or reparent objects, add components, destroy,
// deactivate): the walks go over handles taken before the callbacks run and re-check each one.
//
// The frame loop calls FixedUpdate, Update and LateUpdate only for classes that override them
// (decided from the class when it is added with AddComponent<T> or made by a typed template
// factory), so an override may call the base version freely.
#include <string>
#include <type_traits>
#include <typeinfo>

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

  // Per-frame phases a component class takes part in.
  enum PhaseBits : unsigned char { kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4, kAllPhases = 7 };
  // The phases T overrides. An override that is private or protected is not visible from here
  // and counts as overridden too, so the answer can only err towards calling the phase.
  template <class T>
  static constexpr unsigned char PhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    unsigned char bits = kAllPhases;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
      bits &= ~kFixedPhase;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
      bits &= ~kUpdatePhase;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      bits &= ~kLatePhase;
    return bits;
  }
  // Lets the frame loop skip the phases `component`'s class does not override. Ignored unless T
  // is the component's exact class, so a base type can never switch off a derived override.
  template <class T>
  static void UsePhasesOf(T& component) {
    if (typeid(component) == typeid(T)) component.phases_ = PhasesOf<T>();
  }

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  void RunAwakeAndEnable();
  void RunEnable();
  void RunDisable();
  // The end of the component: OnDisable if it is enabled, then OnDestroy (once, if it awoke).
  // Work the component owns is cancelled here.
  void RunDestroy();

  GameObject* owner_ = nullptr;
  unsigned char phases_ = kAllPhases;  // unknown class: every phase is called
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_ran_ = false;   // OnEnable ran without a matching OnDisable yet
  bool destroy_ran_ = false;  // RunDestroy ran
};

}  // namespace engine
