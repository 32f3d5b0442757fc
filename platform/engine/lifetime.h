#pragma once
// The one way to tie work (timers, tweens, watches, task waits, subscriptions) to the life of
// what it was started for. Every call that starts work outliving the call takes a Lifetime.
//
//   rx::Interval(0.1, this).Subscribe(...);                   // in a component: ends with it
//   tween::Tween(0.2f, 0, 1, tween::Curve::Linear, Owner())  // ends with the object
//   co_await task::Delay(1.0, self);                          // a Weak<T>; a dead one fails at once
//   subscription.AddTo(this);                                 // dispose with the component
//   engine::LifetimeScope life_;  ...  life_.End();           // a plain object's own life
//   engine::Lifetime::Process()                               // work meant to run for the process
//
// Ends: a component's life ends when the component is destroyed alone or with its object; an
// object's life when it or an ancestor is destroyed. From the moment Destroy marks the owner, its
// frame work no longer runs; its teardown (or the next scheduler pass, whichever comes first)
// ends everything still registered, at once: streams complete, task waits fail with
// task::OperationCanceled. Work started for an owner that has already ended ends at once.
// Pauses: frame work of a component or object waits while the object is inactive in the
// hierarchy (no time passes for it) and goes on when it is active again; disabling a component
// pauses nothing. A scope ends by End(), by its destruction or with its parent, and pauses with
// its parent. The process lifetime never ends or pauses.
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/object.h"

namespace engine {

class GameObject;
class Component;
class LifetimeScope;

namespace detail {
struct LifeState;
struct ScopeHead;
}

// Registration of one end callback; destroying it (or Remove) takes the callback back.
class LifetimeLink {
 public:
  LifetimeLink() = default;
  LifetimeLink(LifetimeLink&& other) noexcept;
  LifetimeLink& operator=(LifetimeLink&& other) noexcept;
  LifetimeLink(const LifetimeLink&) = delete;
  LifetimeLink& operator=(const LifetimeLink&) = delete;
  ~LifetimeLink() { Remove(); }
  void Remove();

 private:
  friend struct detail::LifeState;
  LifetimeLink(std::weak_ptr<detail::LifeState> state, uint32_t index, uint32_t generation)
      : state_(std::move(state)), index_(index), generation_(generation) {}
  std::weak_ptr<detail::LifeState> state_;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// What the scheduler keeps of an owner to check it every pass without looking it up: plain
// pointers to the owner. Valid only while an OnEnd link of the same life is held and has not
// fired: the owner's teardown fires the link before the owner is freed.
enum class LifetimeState : uint8_t { Running, Paused, Ended };

class LifetimeProbe {
 public:
  bool Ended() const { return State() == LifetimeState::Ended; }
  bool Paused() const { return State() == LifetimeState::Paused; }
  bool IsProcess() const { return kind_ == 0; }
  // Both checks at once, inline for an object's or a component's life: the scheduler asks this
  // of every entry in every pass.
  LifetimeState State() const;

 private:
  friend class Lifetime;
  LifetimeState ScopeState() const;
  uint8_t kind_ = 0;  // as Lifetime::Kind
  const Object* object_ = nullptr;
  const Object* component_ = nullptr;
  const bool* active_ = nullptr;  // the object's active-in-hierarchy flag
  const detail::ScopeHead* scope_ = nullptr;
#ifndef NDEBUG
  Handle object_handle_, component_handle_;  // to check the rule above in debug builds
#endif
};

namespace detail {
// What a scope's probes read in every pass, kept here so the check is inline like an object's;
// the rest of a scope's state is the engine's own (lifetime.cpp).
struct ScopeHead {
  bool ended = false;
  // The parent's probe, valid while the scope has not ended (its end link is held). A scope
  // without a parent keeps the process probe, which never pauses.
  LifetimeProbe parent_probe;
};
}  // namespace detail

// A copyable name of an owner's life. It never keeps the owner alive; a null owner has ended.
class Lifetime {
 public:
  Lifetime(const GameObject* object);    // NOLINT: implicit by design
  Lifetime(const Component* component);  // NOLINT: ends with the component or its object
  Lifetime(const LifetimeScope& scope);  // NOLINT
  template <class T>
  Lifetime(const Weak<T>& weak) : Lifetime(weak.Get()) {}  // NOLINT
  static Lifetime Process();

  bool Ended() const;
  bool Paused() const;
  bool IsProcess() const { return kind_ == Kind::Process; }

  // Runs fn once when the life ends (at once, before returning, when it has ended already).
  // Keep the link while the work runs; dropping it takes fn back.
  [[nodiscard]] LifetimeLink OnEnd(std::function<void()> fn) const;
  // The owner's probe, for work registered with OnEnd (see LifetimeProbe). Only for a life
  // that has not ended.
  LifetimeProbe Probe() const;

  // Teardown hooks of the engine: end what the object (and each of its components) or the
  // component owns.
  static void EndOwnedBy(const GameObject& object);
  static void EndOwnedBy(const Component& component);
  // Owners that have work registered (diagnostics, tests).
  static size_t RegisteredOwnerCount();

 private:
  friend class LifetimeProbe;
  enum class Kind : uint8_t { Process, Object, Component, Scope };
  Lifetime() = default;
  Kind kind_ = Kind::Process;
  Handle object_;
  Handle component_;
  std::weak_ptr<detail::LifeState> scope_;
};

// A life owned by a plain object (a model, a presenter's routines). Not copyable.
class LifetimeScope {
 public:
  LifetimeScope();
  // Also ends when `parent` ends, and pauses while it is paused.
  explicit LifetimeScope(Lifetime parent);
  ~LifetimeScope();
  LifetimeScope(const LifetimeScope&) = delete;
  LifetimeScope& operator=(const LifetimeScope&) = delete;

  // Ends everything started under the scope; it stays ended.
  void End();
  // Ends everything started so far and opens a fresh life (same parent) for later work.
  void Restart();
  // The same under a new parent: a component's routines, restarted for each run, use
  // Restart(this), since the component has no object yet when its members are made.
  void Restart(Lifetime parent);
  // Restart(parent) unless the scope is open under a parent already: later starts join the
  // running life until End().
  void EnsureOpen(Lifetime parent);
  bool Ended() const;
  Lifetime Get() const { return Lifetime(*this); }

 private:
  friend class Lifetime;
  void Open();
  std::shared_ptr<detail::LifeState> state_;
  std::unique_ptr<Lifetime> parent_;
};

inline LifetimeState LifetimeProbe::ScopeState() const {
  if (!scope_ || scope_->ended) return LifetimeState::Ended;
  return scope_->parent_probe.Paused() ? LifetimeState::Paused : LifetimeState::Running;
}

inline LifetimeState LifetimeProbe::State() const {
  switch (static_cast<Lifetime::Kind>(kind_)) {
    case Lifetime::Kind::Process: return LifetimeState::Running;
    case Lifetime::Kind::Scope: return ScopeState();
    case Lifetime::Kind::Component:
      assert(Object::Resolve(component_handle_) == component_);
      if (!component_ || component_->IsDestroying()) return LifetimeState::Ended;
      [[fallthrough]];
    case Lifetime::Kind::Object:
      assert(Object::Resolve(object_handle_) == object_);
      if (!object_ || object_->IsDestroying()) return LifetimeState::Ended;
      return *active_ ? LifetimeState::Running : LifetimeState::Paused;
  }
  return LifetimeState::Ended;
}

}  // namespace engine
