/*
 * Fills the home page with the selected character and leads from it to a match, training or the
 * deck page. Init stores the lobby, wires the taps, sets the texts and then checks the account's
 * level. LanguageUpdate ends in Refresh, so button captions and character texts change together.
 */
#include "client/lobby/lobby_home_presenter.h"

#include "client/data/account_data.h"
#include "client/data/str_meta.h"
#include "client/framework/data_facade.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "client/data/records.h"

void LobbyHomePresenter::Init(PopupLobby& lobby) {
  lobby_ = &lobby;
  lobby_view::OnClick(btn_Play.Get(), [this] { lobby_->GamePlay(false); });
  // The flag is the only difference between the buttons: true asks for training.
  lobby_view::OnClick(btn_Training.Get(), [this] { lobby_->GamePlay(true); });
  // The character's picture leads to the deck page.
  if (auto* portrait = img_Portrait.Get()) lobby_view::OnClick(portrait->Owner(), [this] { lobby_->ChangeState(LobbyMenuState::Deck); });
  LanguageUpdate();
  LevelCheck();
}

void LobbyHomePresenter::LevelCheck() {
  // Experience gained in a match levels the account here, when the lobby opens again. A
  // class-up is a level-up too: every new level is written.
  AccountData& account = DataFacade::Account();
  if (account.LevelCheck() != LevelUpType::None) account.UpdateUserDB();
}

void LobbyHomePresenter::LanguageUpdate() {
  lobby_view::SetText(txt_Play, StrMeta::Get("PLAY"));
  lobby_view::SetText(txt_Training, StrMeta::Get("TRAINING"));
  Refresh();
}

// Reads the selection from the deck model on each call, so it has to run again after another
// character is chosen.
void LobbyHomePresenter::Refresh() {
  const CharacterData* row = lobby_ && lobby_->Deck() ? lobby_->Deck()->CurrentCharacterRow() : nullptr;
  const bool runner = !row || row->races == RacesType::Runner;
  // Without a deck or character row the page keeps what it last showed.
  if (!row) return;
  lobby_view::SetText(txt_CharName, lobby_view::CharacterText(row->num, "NAME", row->name));
  lobby_view::SetText(txt_CharStyle, lobby_view::CharacterText(row->num, "STYLE", row->style));
  lobby_view::SetText(txt_Race, StrMeta::Get(runner ? "RUNNER" : "DEMON"));
  lobby_view::SetSprite(img_Portrait, lobby_view::PortraitKey(row->spriteName));
  lobby_view::SetSprite(img_Race, runner ? "UI/Lobby/badge_runner.png" : "UI/Lobby/badge_demon.png");
}
