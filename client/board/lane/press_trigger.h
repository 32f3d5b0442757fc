#pragma once
// Presses on one object as a tap (a release without a long press), a long press (held 1 s of
// real time) and a touch-down, for the board objects' buttons and touch areas.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/widgets/signal.h"

class PressTrigger : public engine::Component,
                     public engine::input::PointerDownHandler,
                     public engine::input::PointerClickHandler,
                     public engine::input::LongPressHandler {
 public:
  const char* TypeName() const override { return "PressTrigger"; }
  engine::Signal<>& Tap() { return tap_; }
  engine::Signal<>& LongPress() { return long_; }
  engine::Signal<>& Down() { return down_; }

  void OnPointerDown(engine::input::PointerEventData&) override {
    longFired_ = false;
    down_.Emit();
  }
  void OnPointerClick(engine::input::PointerEventData&) override {
    if (!longFired_) tap_.Emit();
    longFired_ = false;
  }
  void OnLongPress(engine::input::PointerEventData&) override {
    longFired_ = true;
    long_.Emit();
  }

  // The trigger of `object`, added when it has none (nullptr for a null object).
  static PressTrigger* On(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* t = object->GetComponent<PressTrigger>()) return t;
    return object->AddComponent<PressTrigger>();
  }

 private:
  engine::Signal<> tap_, long_, down_;
  bool longFired_ = false;
};

#include <functional>

#include "platform/rx/disposable.h"

enum class PressKind { Tap, LongPress, Down };

// Listens to one kind of press on `object`; disposing the handle stops listening.
inline rx::Disposable OnPress(engine::GameObject* object, PressKind kind, std::function<void()> fn) {
  PressTrigger* t = PressTrigger::On(object);
  if (!t) return rx::Disposable();
  auto& signal = kind == PressKind::Tap ? t->Tap() : kind == PressKind::LongPress ? t->LongPress() : t->Down();
  const auto id = signal.Connect(std::move(fn));
  engine::Weak<PressTrigger> weak(t);
  return rx::Disposable([weak, kind, id] {
    PressTrigger* p = weak.Get();
    if (!p) return;
    (kind == PressKind::Tap ? p->Tap() : kind == PressKind::LongPress ? p->LongPress() : p->Down()).Disconnect(id);
  });
}
