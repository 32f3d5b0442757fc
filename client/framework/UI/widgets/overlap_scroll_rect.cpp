/*
 * Picks one receiver when a drag begins, the parent or this view's own scrolling, and sends the
 * rest of the drag there. A second touch ends the drag early, and later moves are dropped until a
 * new drag begins.
 */
#include "client/framework/UI/widgets/overlap_scroll_rect.h"

#include <cmath>

#include "platform/engine/input/pointer_input.h"

namespace {
template <class Handler>
Handler* ParentAs(const engine::Weak<engine::Component>& parent) {
  // Casts across from the component to the handler interface; the result is null if the parent is
  // gone or does not implement it.
  return dynamic_cast<Handler*>(parent.Get());
}
}  // namespace

void OverlapScrollRect::OnBeginDrag(engine::input::PointerEventData& e) {
  startTouch = true;
  // A delta of (8, 3) goes to the parent; a tie such as (5, 5) stays here.
  forParent = std::abs(e.delta.x) > std::abs(e.delta.y);
  if (forParent) {
    if (auto* p = ParentAs<engine::input::BeginDragHandler>(parent)) p->OnBeginDrag(e);
  } else {
    ScrollRect::OnBeginDrag(e);
  }
}

void OverlapScrollRect::OnDrag(engine::input::PointerEventData& e) {
  if (engine::input::PointerInput::Get().TouchCount() > 1) {
    if (startTouch) EndFor(e);
    // Lifting the second finger does not resume the drag, and the later OnEndDrag sends no second
    // end.
    startTouch = false;
    return;
  }
  if (!startTouch) return;
  if (forParent) {
    if (auto* p = ParentAs<engine::input::DragHandler>(parent)) p->OnDrag(e);
  } else {
    ScrollRect::OnDrag(e);
  }
}

void OverlapScrollRect::OnEndDrag(engine::input::PointerEventData& e) {
  if (startTouch) EndFor(e);
  startTouch = false;
}

void OverlapScrollRect::EndFor(engine::input::PointerEventData& e) {
  if (forParent) {
    if (auto* p = ParentAs<engine::input::EndDragHandler>(parent)) p->OnEndDrag(e);
  } else {
    ScrollRect::OnEndDrag(e);
  }
}
