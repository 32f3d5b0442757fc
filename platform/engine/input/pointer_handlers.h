#pragma once
// What UI components implement to receive pointer events. An event goes to the components of
// the hit object that implement its handler, or, when none does, to those of its nearest
// ancestor that does (the real ancestor chain, not only the direct parent).
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}

namespace engine::input {

struct PointerEventData {
  int pointer_id = 0;
  Vec2 position;        // canvas reference units, y up
  Vec2 press_position;  // where the press began
  // Movement since the previous event of this pointer. In a begin-drag event it is the whole
  // movement since the press (the drag's first movement, which decides its direction).
  Vec2 delta;
  double press_real_time = 0;  // unscaled seconds at the press
  bool dragging = false;
  bool eligible_for_click = false;
  Weak<GameObject> press_object;    // the raycast hit at the press
  Weak<GameObject> current_object;  // the raycast hit at this event (updated on move and up)
  // Set by a handler that consumed the event; informational (dispatch goes to one target).
  bool used = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Called at the press on the object that would receive a drag (scroll views stop their
// inertia here).
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Fires once when a press has been held for PointerInput::kLongPressSeconds of real time
// without being released (moving does not cancel it).
class LongPressHandler {
 public:
  virtual ~LongPressHandler() = default;
  virtual void OnLongPress(PointerEventData& e) = 0;
};
// The selected object is the press target of the last press; the previous one is told.
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(PointerEventData& e) = 0;
};

// A component on a hit graphic's object or any ancestor may veto the hit (touch filters,
// masks): returning false lets the raycast continue below.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 position) const = 0;
};

}  // namespace engine::input
