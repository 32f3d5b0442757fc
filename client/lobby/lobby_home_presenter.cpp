#include "client/lobby/lobby_home_presenter.h"

#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/lobby/popup_lobby.h"
#include "client/data/records.h"

namespace {
// The wheel's widgets in their order on the page.
constexpr const char* WidgetTexts[] = {"WIDGET_NOTICE", "WIDGET_RANKING", "WIDGET_DAILY_CHECK", "", "WIDGET_OPTION"};
}  // namespace

void LobbyHomePresenter::Init(PopupLobby& lobby) {
  lobby_ = &lobby;
  lobby_view::OnClick(btn_Play.Get(), [this] { lobby_->GamePlay(false); });
  lobby_view::OnClick(btn_Training.Get(), [this] { lobby_->GamePlay(true); });
  for (size_t i = 0; i < widgets.size(); ++i) lobby_view::OnClick(widgets[i].Get(), [this, i] { TouchWidget(i); });
  LanguageUpdate();
}

void LobbyHomePresenter::TouchWidget(size_t index) {
  const CharacterData* row = lobby_ && lobby_->Deck() ? lobby_->Deck()->CurrentCharacterRow() : nullptr;
  switch (index) {
    case 0: FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyNotice, {}); break;
    case 1: FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyRanking, {}); break;
    case 2: FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyDailyCheck, {}); break;
    case 3:
      if (row) LobbyWidgetTrackPresenter::StartTutorial(row->races, false);
      break;
    case 4: FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyOption, {}); break;
    default: break;
  }
}

void LobbyHomePresenter::LanguageUpdate() {
  lobby_view::SetText(txt_Play, StrMeta::Get("PLAY"));
  lobby_view::SetText(txt_Training, StrMeta::Get("TRAINING"));
  Refresh();
}

void LobbyHomePresenter::Refresh() {
  const CharacterData* row = lobby_ && lobby_->Deck() ? lobby_->Deck()->CurrentCharacterRow() : nullptr;
  const bool runner = !row || row->races == RacesType::Runner;
  for (size_t i = 0; i < widgets.size() && i < std::size(WidgetTexts); ++i) {
    engine::GameObject* w = widgets[i].Get();
    auto* label = w ? w->Find("txt") : nullptr;
    auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
    if (!text) continue;
    const char* id = i == 3 ? (runner ? "WIDGET_TUTORIAL_RUNNER" : "WIDGET_TUTORIAL_DEMON") : WidgetTexts[i];
    text->SetText(StrMeta::Get(id));
  }
  if (!row) return;
  lobby_view::SetText(txt_CharName, lobby_view::CharacterText(row->num, "NAME", row->name));
  lobby_view::SetText(txt_CharStyle, lobby_view::CharacterText(row->num, "STYLE", row->style));
  lobby_view::SetText(txt_Race, StrMeta::Get(runner ? "RUNNER" : "DEMON"));
  lobby_view::SetSprite(img_Portrait, lobby_view::PortraitKey(row->spriteName));
  lobby_view::SetSprite(img_Race, runner ? "UI/Lobby/badge_runner.png" : "UI/Lobby/badge_demon.png");
}
