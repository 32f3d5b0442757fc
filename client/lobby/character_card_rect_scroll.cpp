/*
 * Sorts each press into a tap or a swipe and passes swipes to the base scroll. The press resets
 * the state and may begin the drag, moves decide on the swipe, and the release publishes the
 * result.
 */
#include "client/lobby/character_card_rect_scroll.h"

#include <cmath>

#include "client/lobby/lobby_deck_character_view.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_page_presenter.h"

void CharacterCardRectScroll::Init(LobbyDeckCharacterView* carousel, LobbyPagePresenter* pageView) {
  carousel_ = carousel;
  pager_ = pageView;
}

bool CharacterCardRectScroll::Busy() const {
  const LobbyDeckCharacterView* c = carousel_.Get();
  return c && (c->IsForceMoving || c->IsEnlarging);
}

void CharacterCardRectScroll::OnPointerDown(engine::input::PointerEventData& e) {
  // Reset at the press, so each tap shows as a change from false to true.
  isTouch.SetValue(false);
  origin_ = e.position;
  moveDistance_ = 0;
  began_ = false;
  const LobbyPagePresenter* pager = pager_.Get();
  if (Busy() || (pager && pager->IsLockAnotherAction())) return;
  began_ = true;
  ScrollRect::OnBeginDrag(e);
}

void CharacterCardRectScroll::OnDrag(engine::input::PointerEventData& e) {
  if (Busy()) return;
  // Only sideways movement counts: at a sensitivity of 15, a press at x 100 becomes a swipe at 115
  // or 85.
  moveDistance_ = std::fabs(origin_.x - e.position.x);
  if (!isDrag.Value() && moveDistance_ >= DragSensitivity) isDrag.SetValue(true);
  // A press refused at the start may still set isDrag, but it scrolls nothing.
  if (isDrag.Value() && began_) ScrollRect::OnDrag(e);
}

void CharacterCardRectScroll::OnPointerUp(engine::input::PointerEventData& e) {
  if (isDrag.Value()) {
    isDrag.SetValue(false);
  } else {
    isTouch.SetValue(true);
  }
  moveDistance_ = 0;
  if (!Busy() && began_) ScrollRect::OnEndDrag(e);
  began_ = false;
}
