#pragma once
// A scroll view inside something else that takes drags (an outer scroll view, the lobby's
// pager): a drag that starts more sideways than upright goes to the parent for its whole
// length; a second finger ends it. `ChildScrollRect` is the same for the lobby's pages.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/widgets/scroll_rect.h"

class OverlapScrollRect : public engine::widgets::ScrollRect {
 public:
  const char* TypeName() const override { return "OverlapScrollRect"; }
  // Any component that takes begin-drag, drag and end-drag events.
  engine::Weak<engine::Component> parent;
  bool forParent = false;
  bool startTouch = false;

  void SetParent(engine::Component* p) { parent = p; }
  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;

 private:
  void EndFor(engine::input::PointerEventData& e);
};

class ChildScrollRect : public OverlapScrollRect {
 public:
  const char* TypeName() const override { return "ChildScrollRect"; }
};
