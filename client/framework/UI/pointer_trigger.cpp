/*
 * Turns pointer callbacks into signals and lets other components listen to them. OnClick, OnDown,
 * OnUp and OnDeselect differ only in the signal they pick; all go through Connect, which finds or
 * adds the target's trigger and subscribes a guarded handler.
 */
#include "client/framework/UI/pointer_trigger.h"

#include "platform/engine/widgets/selectable.h"

void PointerTrigger::OnPointerClick(engine::input::PointerEventData& e) {
  (void)e;
  click_.Emit();
}
void PointerTrigger::OnPointerDown(engine::input::PointerEventData& e) {
  (void)e;
  down_.Emit();
}
void PointerTrigger::OnPointerUp(engine::input::PointerEventData& e) {
  (void)e;
  up_.Emit();
}
void PointerTrigger::OnDeselect(engine::input::PointerEventData& e) {
  (void)e;
  deselect_.Emit();
}

PointerTrigger* PointerTrigger::On(engine::GameObject* object) {
  if (!object) return nullptr;
  // An existing trigger is reused, so listeners from several owners share its signals.
  if (auto* t = object->GetComponent<PointerTrigger>()) return t;
  return object->AddComponent<PointerTrigger>();
}

namespace {
bool Connect(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn,
             engine::Signal<>& (PointerTrigger::*which)()) {
  PointerTrigger* t = PointerTrigger::On(target);
  if (!t) return false;
  // Weak, so the handler does not keep the owner alive; once the owner is gone the connection
  // stays, but fn is no longer called.
  engine::Weak<engine::Component> alive(owner);
  (t->*which)().Connect([alive, fn = std::move(fn)] {
    if (alive.Alive()) fn();
  });
  return true;
}
}  // namespace

bool OnClick(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn) {
  return Connect(target, owner, std::move(fn), &PointerTrigger::Click);
}
bool OnDown(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn) {
  return Connect(target, owner, std::move(fn), &PointerTrigger::Down);
}
bool OnUp(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn) {
  return Connect(target, owner, std::move(fn), &PointerTrigger::Up);
}
bool OnDeselect(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn) {
  return Connect(target, owner, std::move(fn), &PointerTrigger::Deselect);
}
