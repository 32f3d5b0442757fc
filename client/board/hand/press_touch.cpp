/*
 * Tells a tap from a long press on one object and runs the matching action. The trigger component
 * turns pointer events into signals, and BtnObservable joins the two signals through a shared
 * flag.
 */
#include "client/board/hand/press_touch.h"

#include <memory>

#include "platform/engine/game_object.h"

void PressTouchTrigger::OnLongPress(engine::input::PointerEventData& e) {
  (void)e;
  longPress_.Emit();
}

void PressTouchTrigger::OnPointerUp(engine::input::PointerEventData& e) {
  // Set before the signal goes out, because the handlers read it through LastUpDragged.
  lastUpDragged_ = e.dragging;
  up_.Emit();
}

PressTouchTrigger* PressTouchTrigger::On(engine::GameObject* object) {
  if (!object) return nullptr;
  // An existing trigger is reused, so several subscriptions on one object share its signals.
  if (auto* t = object->GetComponent<PressTouchTrigger>()) return t;
  return object->AddComponent<PressTouchTrigger>();
}

std::vector<rx::Disposable> PressTouch::BtnObservable(engine::GameObject* element, Action shortAction,
                                                      Action longAction, Action longHideAction,
                                                      engine::Lifetime owner) {
  std::vector<rx::Disposable> out;
  PressTouchTrigger* trigger = PressTouchTrigger::On(element);
  if (!trigger) return out;
  // Shared by both handlers: the long press sets it, and the following release reads and clears
  // it.
  auto isLongTouch = std::make_shared<bool>(false);
  engine::Weak<PressTouchTrigger> weak(trigger);
  const auto longId = trigger->LongPress().Connect([owner, isLongTouch, longAction] {
    if (owner.Ended()) return;
    *isLongTouch = true;
    if (longAction) longAction();
  });
  const auto upId = trigger->Up().Connect([owner, weak, isLongTouch, shortAction, longHideAction] {
    if (owner.Ended()) return;
    const bool wasLong = *isLongTouch;
    *isLongTouch = false;
    const PressTouchTrigger* t = weak.Get();
    if (wasLong) {
      if (longHideAction) longHideAction();
    } else if (shortAction && !(t && t->LastUpDragged())) {
      shortAction();
    }
  });
  out.emplace_back([weak, longId] {
    if (auto* t = weak.Get()) t->LongPress().Disconnect(longId);
  });
  out.emplace_back([weak, upId] {
    if (auto* t = weak.Get()) t->Up().Disconnect(upId);
  });
  for (auto& d : out) d.AddTo(owner);
  return out;
}
