/*
 * Switches two optional overlay images of a hand on and off; Init starts with the cancel cover
 * hidden.
 */
#include "client/board/hand/hand_view.h"

#include "platform/engine/game_object.h"

void HandView::Init() { ShowEventLineRemoveImg(false); }

void HandView::ShowEventLineRemoveImg(bool show) {
  if (EventLineRemoveImg) EventLineRemoveImg->Owner()->SetActive(show);
}

void HandView::ShowDisableCardPick(bool show) {
  if (DisableCardPick) DisableCardPick->Owner()->SetActive(show);
}
