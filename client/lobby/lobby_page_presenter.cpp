#include "client/lobby/lobby_page_presenter.h"

void LobbyPagePresenter::Show(LobbyMenuState state) {
  const int current = static_cast<int>(state);
  int i = 0;
  for (auto* page : {page_Shop.Get(), page_Home.Get(), page_Deck.Get()}) {
    if (page) {
      engine::Transform& t = page->GetTransform();
      t.SetAnchoredPosition({static_cast<float>(i - current) * PageWidth, t.AnchoredPosition().y});
      // Only the page on screen takes part in drawing and pointer events.
      page->SetActive(i == current);
    }
    ++i;
  }
}
