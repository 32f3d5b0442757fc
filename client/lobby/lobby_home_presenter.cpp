#include "client/lobby/lobby_home_presenter.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/records.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/widgets/color_convert.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_view_util.h"
#include "client/lobby/popup_lobby.h"
#include "platform/engine/app/app.h"
#include "platform/engine/ui/rich_text.h"

void LobbyHomeView::Init() {
  const LoginPacket& login = DataFacade::Account().loginData();
  // The nickname is the player's own text: shown as typed, never as markup.
  ShowUserInfo(engine::ui::EscapeRichText(login.NickName.empty() ? login.Id : login.NickName), "");
  for (const auto* t : {&TxT_CharacterLv, &TxT_CharacterName, &TxT_CharacrterRank, &TxT_DeckNumber}) lobby_view::SetText(*t, "");
  MetaDataManager* meta = FacadeManager::Meta;
  link1_ = meta ? meta->Config->Get("BannerLink1").value_or("") : "";
  link2_ = meta ? meta->Config->Get("BannerLink2").value_or("") : "";
  lobby_view::SetActive(LeftBanner, !link1_.empty());
  lobby_view::SetActive(RightBanner, !link2_.empty());
  engine::Weak<LobbyHomeView> self(this);
  lobby_view::OnClick(LeftBanner.Get(), [self] {
    if (self.Alive()) engine::App::OpenUrl(self->link1_);
  });
  lobby_view::OnClick(RightBanner.Get(), [self] {
    if (self.Alive()) engine::App::OpenUrl(self->link2_);
  });
}

void LobbyHomeView::ShowUserInfo(const std::string& userName, const std::string& guildName, const std::string& guildIcon) {
  lobby_view::SetText(UserNameText, userName);
  lobby_view::SetText(GuildNameText, guildName);
  if (!guildIcon.empty()) {
    lobby_view::SetActive(GuildIcon, true);
    if (engine::GameObject* g = GuildIcon.Get())
      lobby_view::SetSprite(engine::Weak<engine::ui::Image>(g->GetComponent<engine::ui::Image>()), guildIcon);
  }
}

void LobbyHomePresenter::Init(PopupLobby& lobby) {
  lobby_ = &lobby;
  LobbyHomeView* view = View.Get();
  if (!view) return;
  view->Init();
  engine::Weak<LobbyHomePresenter> self(this);
  engine::Weak<PopupLobby> page(&lobby);
  lobby_view::OnClick(view->PlayButton.Get(), [page] {
    if (page.Alive()) page->GamePlay(false);
  });
  lobby_view::OnClick(view->TrainingPlayButton.Get(), [page] {
    if (page.Alive()) page->GamePlay(true);
  });
  lobby_view::OnClick(view->Profile.Get(), [self] {
    if (self.Alive()) self->ShowProfile();
  });
  lobby_view::OnClick(view->Option.Get(), [self] {
    if (self.Alive()) self->ShowOption();
  });
  // The character's picture leads to the deck page.
  if (auto* img = view->CharacterImage.Get())
    lobby_view::OnClick(img->Owner(), [page] {
      if (page.Alive()) page->ChangeState(LobbyMenuState::Deck);
    });
  if (LobbyDeckModel* deck = lobby.Deck())
    deck->ObservableSelectCardIndex().Subscribe([self](const int& index) {
      if (self.Alive()) self->SelectCharacter(index);
    }).AddTo(static_cast<engine::Component*>(this));
  LanguageUpdate();
  LevelCheck();
}

void LobbyHomePresenter::LevelCheck() {
  // Experience gained in a match levels the account here, when the lobby opens again. A
  // class-up is a level-up too: every new level is written.
  AccountData& account = DataFacade::Account();
  if (account.LevelCheck() != LevelUpType::None) account.UpdateUserDB();
}

void LobbyHomePresenter::SelectCharacter(int index) {
  index_ = index;
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  const CharacterData* row = deck ? deck->CurrentCharacterRow() : nullptr;
  if (!row) return;
  Refresh();
  // The account follows the deck page's selection, and takes its battle deck.
  AccountData& account = DataFacade::Account();
  account.SelectCharacter(*row);
  if (MetaDataManager* meta = FacadeManager::Meta)
    account.character.SettingCard(deck->GetBattleCard(), [meta](int64_t id) { return meta->Card->GetMyLevelCardID(id); });
}

void LobbyHomePresenter::Refresh() {
  LobbyHomeView* view = View.Get();
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  const CharacterData* row = deck ? deck->CurrentCharacterRow() : nullptr;
  if (!view || !row) return;
  const bool runner = row->races == RacesType::Runner;
  lobby_view::SetText(view->TxT_CharacterName, lobby_view::CharacterText(row->num, "NAME", row->name));
  lobby_view::SetText(view->txt_CharStyle, lobby_view::CharacterText(row->num, "STYLE", row->style));
  lobby_view::SetText(view->txt_Race, StrMeta::Get(runner ? "RUNNER" : "DEMON"));
  lobby_view::SetSprite(view->img_Race, runner ? "UI/Lobby/badge_runner.png" : "UI/Lobby/badge_demon.png");
  lobby_view::SetSprite(view->CharacterImage, lobby_view::PortraitKey(row->spriteName));
  if (auto* back = view->CharacterBack.Get()) back->SetColor(ColorConvert::HexToColor(row->backColor));
  // The deck played is the preset shown, the first after every change of character.
  lobby_view::SetText(view->TxT_DeckNumber, std::to_string(deck->CurrentPresetIndex() + 1));
  AccountData& account = DataFacade::Account();
  int64_t rating = 0;
  for (const auto& c : account.Characters()) rating += c.Score;
  lobby_view::SetText(view->RatingText, ThousandsText(rating));
  const NetworkBE::CharacterDB* record = account.GetMyCharacterDB(row->num);
  lobby_view::SetText(view->TxT_CharacrterRank, ThousandsText(record ? record->Score : 0));
  RefreshInfo();
}

void LobbyHomePresenter::RefreshInfo() {
  LobbyHomeView* view = View.Get();
  LobbyDeckModel* deck = lobby_ ? lobby_->Deck() : nullptr;
  const NetworkBE::CharacterDB* record = deck ? DataFacade::Account().GetMyCharacterDB(deck->CurrentCharacterId()) : nullptr;
  if (view) lobby_view::SetText(view->TxT_CharacterLv, "Lv " + std::to_string(record ? record->Level.Level : 0));
}

void LobbyHomePresenter::LanguageUpdate() {
  if (LobbyHomeView* view = View.Get()) {
    lobby_view::SetText(view->txt_Play, StrMeta::Get("PLAY"));
    lobby_view::SetText(view->txt_Training, StrMeta::Get("TRAINING"));
  }
  Refresh();
}

void LobbyHomePresenter::ShowProfile() {
  if (FacadeManager::Flow)
    FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyProfile, PopupData{});
}

void LobbyHomePresenter::ShowOption() {
  if (FacadeManager::Flow) FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyOption, PopupData{});
}
