#pragma once
// One touch area, three actions: a release within the long-press time is a short tap; a hold
// of that time runs the long action at once, and its release runs the long-release action
// instead of the tap. Used wherever a touch both picks and shows a tooltip.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/widgets/signal.h"
#include "platform/rx/disposable.h"

namespace engine {
class GameObject;
}

// The long-press and release events of one object as signals (added on demand).
class PressTouchTrigger : public engine::Component,
                          public engine::input::LongPressHandler,
                          public engine::input::PointerUpHandler {
 public:
  const char* TypeName() const override { return "PressTouchTrigger"; }
  engine::Signal<>& LongPress() { return longPress_; }
  engine::Signal<>& Up() { return up_; }
  void OnLongPress(engine::input::PointerEventData& e) override;
  void OnPointerUp(engine::input::PointerEventData& e) override;
  static PressTouchTrigger* On(engine::GameObject* object);
  // Whether the latest release ended a drag (a drag is never a tap).
  bool LastUpDragged() const { return lastUpDragged_; }

 private:
  engine::Signal<> longPress_, up_;
  bool lastUpDragged_ = false;
};

class PressTouch {
 public:
  using Action = std::function<void()>;
  // The two subscriptions made on `element` (empty when there is none). Each call keeps its
  // own long-touch flag; the actions stop once `owner` ends. Any action may be empty.
  static std::vector<rx::Disposable> BtnObservable(engine::GameObject* element, Action shortAction, Action longAction,
                                                   Action longHideAction, engine::Lifetime owner);
};
