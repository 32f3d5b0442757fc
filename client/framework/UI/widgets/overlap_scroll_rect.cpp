#include "client/framework/UI/widgets/overlap_scroll_rect.h"

#include <cmath>

#include "platform/engine/input/pointer_input.h"

void OverlapScrollRect::OnBeginDrag(engine::input::PointerEventData& e) {
  startTouch = true;
  forParent = std::abs(e.delta.x) > std::abs(e.delta.y);
  if (forParent) {
    if (auto* p = parent.Get()) p->OnBeginDrag(e);
  } else {
    ScrollRect::OnBeginDrag(e);
  }
}

void OverlapScrollRect::OnDrag(engine::input::PointerEventData& e) {
  if (engine::input::PointerInput::Get().TouchCount() > 1) {
    if (startTouch) EndFor(e);
    startTouch = false;
    return;
  }
  if (!startTouch) return;
  if (forParent) {
    if (auto* p = parent.Get()) p->OnDrag(e);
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
    if (auto* p = parent.Get()) p->OnEndDrag(e);
  } else {
    ScrollRect::OnEndDrag(e);
  }
}
