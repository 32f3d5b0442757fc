#pragma once
// A scroll view inside another: a drag that starts more sideways than upright goes to the
// parent for its whole length; a second finger ends it.
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/widgets/scroll_rect.h"

class OverlapScrollRect : public engine::widgets::ScrollRect {
 public:
  const char* TypeName() const override { return "OverlapScrollRect"; }
  engine::Weak<engine::widgets::ScrollRect> parent;
  bool forParent = false;
  bool startTouch = false;

  void SetParent(engine::widgets::ScrollRect* p) { parent = p; }
  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;

 private:
  void EndFor(engine::input::PointerEventData& e);
};
