/*
 * Switches the deck page's swap banner between shown and hidden, skipping image and layout
 * references that are unset.
 */
#include "client/lobby/lobby_change_deck_view.h"

#include "client/data/str_meta.h"
#include "client/lobby/lobby_view_util.h"

void LobbyChangeDeckView::ShowChangeStandby(engine::render::TexturePtr texture) {
  if (auto* img = cardImage.Get()) img->SetTexture(std::move(texture));
  lobby_view::SetText(txt_Change, StrMeta::Get("MSG_DECK_CHANGE_PICK"));
  lobby_view::SetActive(windowObject, true);
  if (auto* l = layoutElement.Get()) l->min_height = layoutMinHeight;
}

void LobbyChangeDeckView::HideChangeView() {
  if (auto* img = cardImage.Get()) img->SetTexture(nullptr);
  lobby_view::SetActive(windowObject, false);
  // Hiding windowObject leaves min_height as it was, so it is zeroed here; otherwise an empty gap
  // would stay in the page.
  if (auto* l = layoutElement.Get()) l->min_height = 0;
}

bool LobbyChangeDeckView::IsShown() const {
  const engine::GameObject* w = windowObject.Get();
  return w && w->ActiveSelf();
}
