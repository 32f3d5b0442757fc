#include "client/lobby/lobby_menu_presenter.h"

#include "client/data/str_meta.h"
#include "client/lobby/lobby_view_util.h"

void LobbyMenuPresenter::Init(std::function<void(LobbyMenuState)> select) {
  const std::pair<engine::GameObject*, LobbyMenuState> tabs[] = {
      {btn_Shop.Get(), LobbyMenuState::Shop}, {btn_Home.Get(), LobbyMenuState::Home}, {btn_Deck.Get(), LobbyMenuState::Deck}};
  for (const auto& [button, state] : tabs)
    lobby_view::OnClick(button, [select, s = state] { select(s); });
  LanguageUpdate();
}

void LobbyMenuPresenter::LanguageUpdate() {
  lobby_view::SetText(txt_Shop, StrMeta::Get("SHOP"));
  lobby_view::SetText(txt_Home, StrMeta::Get("HOME"));
  lobby_view::SetText(txt_Deck, StrMeta::Get("DECK"));
}

void LobbyMenuPresenter::Refresh(LobbyMenuState state) {
  const int index = static_cast<int>(state);
  if (auto* active = img_Active.Get()) {
    active->SetActive(index >= 0);
    engine::Transform& t = active->GetTransform();
    t.SetAnchoredPosition({(static_cast<float>(index) - 1.f) * 360.f, t.AnchoredPosition().y});
  }
  const engine::Color on{1.f, 1.f, 1.f, 1.f}, off{0.55f, 0.64f, 0.8f, 1.f};
  int i = 0;
  for (auto* text : {txt_Shop.Get(), txt_Home.Get(), txt_Deck.Get()}) {
    if (text) text->SetColor(i == index ? on : off);
    ++i;
  }
}
