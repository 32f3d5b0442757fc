#pragma once
// Pointer events of one object as signals, so code can subscribe to clicks, presses and
// releases on an image the way it subscribes to a button. Listeners that belong to another
// object check their owner's liveness themselves (see OnClick below).
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/widgets/signal.h"

class PointerTrigger : public engine::Component,
                       public engine::input::PointerClickHandler,
                       public engine::input::PointerDownHandler,
                       public engine::input::PointerUpHandler,
                       public engine::input::DeselectHandler {
 public:
  const char* TypeName() const override { return "PointerTrigger"; }
  engine::Signal<>& Click() { return click_; }
  engine::Signal<>& Down() { return down_; }
  engine::Signal<>& Up() { return up_; }
  // The object was pressed last and a press elsewhere took the selection from it.
  engine::Signal<>& Deselect() { return deselect_; }

  void OnPointerClick(engine::input::PointerEventData& e) override;
  void OnPointerDown(engine::input::PointerEventData& e) override;
  void OnPointerUp(engine::input::PointerEventData& e) override;
  void OnDeselect(engine::input::PointerEventData& e) override;

  // The trigger of `object`, added when it has none (nullptr for a null object).
  static PointerTrigger* On(engine::GameObject* object);

 private:
  engine::Signal<> click_, down_, up_, deselect_;
};

// Calls `fn` on each click of `target` for as long as `owner` lives. Returns false when there
// is no target.
bool OnClick(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn);
bool OnDown(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn);
bool OnUp(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn);
bool OnDeselect(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn);
