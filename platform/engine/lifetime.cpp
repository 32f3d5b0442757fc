/*
 * Stores callbacks for the end of an object, a component or a scope and runs them when that end
 * comes. Objects and components get a table at their first registration, in a map keyed by handle;
 * a scope holds its own table. OnEnd returns a link naming one slot of the table, which can take
 * the callback back. Teardown ends the tables through EndOwnedBy, a scope's through End. A scope
 * with a parent registers there like other work, so an end passes down through nested scopes.
 */
#include "platform/engine/lifetime.h"

#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace engine {

namespace detail {
// The end callbacks of one owner, in a slot table so a link removes its callback in O(1).
struct LifeState : ScopeHead {
  struct Slot {
    std::function<void()> fn;
    // Goes up each time the slot is emptied, so an old link cannot touch a later callback: a link
    // with generation 1 no longer matches once the slot is reused at generation 2.
    uint32_t generation = 1;
  };
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  std::optional<Lifetime> parent;  // scopes only
  LifetimeLink parent_link;

  LifetimeLink Add(const std::shared_ptr<LifeState>& self, std::function<void()> fn);
  void End();
};
}  // namespace detail

namespace {

struct HandleHash {
  size_t operator()(Handle h) const { return (static_cast<size_t>(h.generation) << 32) ^ h.index; }
};

// The states of objects and components with registered work, by handle. An entry goes when
// its owner's teardown ends it.
std::unordered_map<Handle, std::shared_ptr<detail::LifeState>, HandleHash>& OwnerStates() {
  static std::unordered_map<Handle, std::shared_ptr<detail::LifeState>, HandleHash> states;
  return states;
}

// An exception must not stop the callbacks after this one, nor leave ~LifetimeScope, where it
// would terminate the process.
void RunGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    slog::Error(std::string("[engine] end of owned work failed: ") + e.what());
  } catch (...) {
    slog::Error("[engine] end of owned work failed with an unknown exception");
  }
}

void EndHandle(Handle handle) {
  auto& states = OwnerStates();
  auto it = states.find(handle);
  if (it == states.end()) return;
  // Taken out of the map before any callback runs, since callbacks may register work for other
  // owners and change the map.
  auto state = std::move(it->second);
  states.erase(it);
  state->End();
}

}  // namespace

namespace detail {

LifetimeLink LifeState::Add(const std::shared_ptr<LifeState>& self, std::function<void()> fn) {
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].fn = std::move(fn);
  return LifetimeLink(self, index, slots[index].generation);
}

void LifeState::End() {
  if (ended) return;
  // Set before the callbacks run: a nested End returns at once, and OnEnd on this scope from a
  // callback runs its function directly instead of adding a slot.
  ended = true;
  parent_link.Remove();
  // Nothing is added once ended (registration runs at once), so the table only shrinks here.
  for (uint32_t i = 0; i < slots.size(); ++i) {
    // Callbacks run in slot order, which is not always the order of registration: add A, B, C,
    // remove A, add D, and D takes slot 0 and runs first.
    if (!slots[i].fn) continue;
    auto fn = std::move(slots[i].fn);
    slots[i].fn = nullptr;
    // The slot is emptied before its callback runs, so a callback that drops its own link finds
    // another generation and changes nothing.
    ++slots[i].generation;
    free.push_back(i);
    RunGuarded(fn);
  }
}

}  // namespace detail

LifetimeLink::LifetimeLink(LifetimeLink&& other) noexcept
    : state_(std::move(other.state_)), index_(other.index_), generation_(other.generation_) {
  other.state_.reset();
}

LifetimeLink& LifetimeLink::operator=(LifetimeLink&& other) noexcept {
  if (this != &other) {
    // The callback this link held so far is taken back without being run.
    Remove();
    state_ = std::move(other.state_);
    index_ = other.index_;
    generation_ = other.generation_;
    other.state_.reset();
  }
  return *this;
}

void LifetimeLink::Remove() {
  auto state = state_.lock();
  state_.reset();
  if (!state || index_ >= state->slots.size()) return;
  auto& slot = state->slots[index_];
  if (slot.generation != generation_ || !slot.fn) return;
  auto fn = std::move(slot.fn);  // destroyed after the table is consistent again
  slot.fn = nullptr;
  ++slot.generation;
  state->free.push_back(index_);
}

Lifetime::Lifetime(const GameObject* object) : kind_(Kind::Object), object_(object ? object->GetHandle() : Handle{}) {}

Lifetime::Lifetime(const Component* component)
    : kind_(Kind::Component),
      object_(component && component->Owner() ? component->Owner()->GetHandle() : Handle{}),
      component_(component ? component->GetHandle() : Handle{}) {}

Lifetime::Lifetime(const LifetimeScope& scope) : kind_(Kind::Scope), scope_(scope.state_) {}

Lifetime Lifetime::Process() { return Lifetime(); }

bool Lifetime::Ended() const {
  switch (kind_) {
    case Kind::Process: return false;
    case Kind::Scope: {
      auto s = scope_.lock();
      return !s || s->ended;
    }
    case Kind::Component: {
      Object* c = Object::Resolve(component_);
      if (!c || c->IsDestroying()) return true;
      // A component's life also needs its object's, so the object is checked next.
      [[fallthrough]];
    }
    case Kind::Object: {
      Object* o = Object::Resolve(object_);
      return !o || o->IsDestroying();
    }
  }
  return true;
}

bool Lifetime::Paused() const {
  switch (kind_) {
    case Kind::Process: return false;
    case Kind::Scope: {
      auto s = scope_.lock();
      // A scope has no active flag of its own; the question goes up through its parents, and a
      // scope without one is never paused.
      return s && s->parent && s->parent->Paused();
    }
    case Kind::Component:
    case Kind::Object: {
      auto* o = static_cast<GameObject*>(Object::Resolve(object_));
      return o && !o->ActiveInHierarchy();
    }
  }
  return false;
}

LifetimeProbe Lifetime::Probe() const {
  LifetimeProbe p;
  p.kind_ = static_cast<uint8_t>(kind_);
  switch (kind_) {
    case Kind::Process: break;
    case Kind::Scope: p.scope_ = scope_.lock().get(); break;
    case Kind::Component: p.component_ = Object::Resolve(component_); [[fallthrough]];
    case Kind::Object:
      if (const auto* o = static_cast<const GameObject*>(Object::Resolve(object_))) {
        p.object_ = o;
        // Points at the object's own flag, so the probe sees later changes without another lookup.
        p.active_ = &o->active_in_hierarchy_;
      }
      break;
  }
#ifndef NDEBUG
  p.object_handle_ = object_;
  p.component_handle_ = component_;
#endif
  return p;
}

LifetimeLink Lifetime::OnEnd(std::function<void()> fn) const {
  // The process life has no end, so fn is dropped and the link is empty.
  if (!fn || kind_ == Kind::Process) return {};
  if (Ended()) {
    RunGuarded(fn);
    return {};
  }
  if (kind_ == Kind::Scope) {
    auto s = scope_.lock();
    return s->Add(s, std::move(fn));
  }
  // Components have their own key, so one destroyed alone ends its work and leaves the object's
  // registered.
  const Handle key = kind_ == Kind::Component ? component_ : object_;
  auto& state = OwnerStates()[key];
  if (!state) state = std::make_shared<detail::LifeState>();
  return state->Add(state, std::move(fn));
}

void Lifetime::EndOwnedBy(const Component& component) { EndHandle(component.GetHandle()); }

void Lifetime::EndOwnedBy(const GameObject& object) {
  // The work of the components ends before the object's own.
  for (size_t i = 0; i < object.ComponentCount(); ++i)
    if (const Component* c = object.ComponentAt(i)) EndOwnedBy(*c);
  EndHandle(object.GetHandle());
}

size_t Lifetime::RegisteredOwnerCount() { return OwnerStates().size(); }

LifetimeScope::LifetimeScope() { Open(); }

LifetimeScope::LifetimeScope(Lifetime parent) : parent_(std::make_unique<Lifetime>(std::move(parent))) { Open(); }

LifetimeScope::~LifetimeScope() { End(); }

void LifetimeScope::Open() {
  state_ = std::make_shared<detail::LifeState>();
  if (!parent_) return;
  state_->parent = *parent_;
  // The callback in the parent's table holds the state weakly, so the parent does not keep a
  // discarded scope's state alive.
  std::weak_ptr<detail::LifeState> weak = state_;
  state_->parent_link = parent_->OnEnd([weak] {
    if (auto s = weak.lock()) s->End();
  });
  // With a parent that has already ended, OnEnd has just run the callback and the scope starts out
  // ended; a probe may only be taken of a running life.
  if (!state_->ended) state_->parent_probe = parent_->Probe();
}

void LifetimeScope::End() {
  if (!state_) return;
  auto keep = state_;  // an end callback may destroy the scope's holder
  keep->End();
}

void LifetimeScope::Restart() {
  End();
  // Opens a new state rather than reusing the old one, so Lifetime copies and links from before
  // the restart stay with the ended life.
  Open();
}

void LifetimeScope::Restart(Lifetime parent) {
  End();
  parent_ = std::make_unique<Lifetime>(std::move(parent));
  Open();
}

void LifetimeScope::EnsureOpen(Lifetime parent) {
  // While the scope is open under a parent, the new parent is ignored. A scope opened without one
  // is restarted, which ends the work started under it.
  if (parent_ && !Ended()) return;
  Restart(std::move(parent));
}

bool LifetimeScope::Ended() const { return !state_ || state_->ended; }

}  // namespace engine
