#include "client/lobby/popup_lobby.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/lobby_daily_check.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_deck_presenter.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_menu_presenter.h"
#include "client/lobby/lobby_page_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/lobby_match_start.h"
#include "client/lobby/lobby_play_check.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/lobby_reward_presenter.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/shop_purchase.h"
#include "platform/log/log.h"

PopupLobby::PopupLobby() = default;
PopupLobby::~PopupLobby() = default;

void PopupLobby::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  PopupBase::Initialize();
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) {
    slog::Warn("[Lobby] no chart store: the lobby opens empty");
    return;
  }
  AccountData& account = DataFacade::Account();
  LobbyDeckServices s;
  s.meta = meta;
  s.account = &account;
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  s.writer = be;
  if (be) {
    s.insert = [be](const NetworkBE::CharacterDB& r) { be->InsertCharacterDB(r); };
    s.makeDefault = [be](const CharacterData& row) { return be->GetDefaultCharacterDB(row); };
  }
  deck_ = std::make_unique<LobbyDeckModel>(s);
  deck_->Init(2);
  purchases_ = std::make_unique<LobbyPurchases>(*meta, account, be, *deck_);
}

void PopupLobby::Show(const PopupData& data) {
  PopupBase::Show(data);
  LobbyMenuState state = LobbyMenuState::Home;
  if (!data.empty()) {
    if (const auto* s = std::any_cast<LobbyMenuState>(&data[0])) state = *s;
  }
  if (!viewsReady_) {
    viewsReady_ = true;
    engine::Weak<PopupLobby> self(this);
    if (auto* m = Menu.Get()) m->Init([self](LobbyMenuState s) { if (self.Alive()) self->SetState(s); });
    if (auto* h = Home.Get()) h->Init(*this);
    if (auto* d = DeckPage.Get()) d->Init(*this);
    if (auto* pager = Pager.Get())
      if (LobbyShopPresenter* shop = LobbyShopPresenter::Create(pager->page_Shop.Get())) {
        ShopPage = engine::Weak<LobbyShopPresenter>(shop);
        shop->Init([self] {
          if (self.Alive()) self->RefreshPages();
        });
      }
    if (auto* h = Home.Get())
      if (LobbyRewardPresenter* rewards = LobbyRewardPresenter::Create(h->Owner())) {
        HomeRewards = engine::Weak<LobbyRewardPresenter>(rewards);
        rewards->Init([self] {
          if (self.Alive()) self->RefreshPages();
        });
      }
    LanguageUpdate();
  }
  SetState(state);
  if (auto* t = Top.Get()) t->Refresh();
  if (ERROR_MSG == "MSG_NETWORK_GAME_CANCLE") {
    MessageManager::ShowMsg(StrMeta::Get(ERROR_MSG), StrMeta::Get("CONFIRM"), "");
    ERROR_MSG.clear();
  }
  if (NetworkBEManager* be = FacadeManager::NetBE.Get()) {
    engine::Weak<PopupLobby> self(this);
    be->ServerTime(this, [self](std::optional<Const::SystemTime> now) {
      if (self.Alive() && now) self.Get()->ServerTimeUpdate(*now);
    });
  }
}

void PopupLobby::SetState(LobbyMenuState state) {
  state_.SetValue(state);
  if (auto* p = Pager.Get()) p->Show(state);
  if (auto* m = Menu.Get()) m->Refresh(state);
  if (state == LobbyMenuState::Home)
    if (auto* h = Home.Get()) h->Refresh();
  if (state == LobbyMenuState::Deck)
    if (auto* d = DeckPage.Get()) d->Refresh();
}

void PopupLobby::RefreshPages() {
  if (auto* t = Top.Get()) t->Refresh();
  if (auto* h = Home.Get()) h->Refresh();
  if (auto* d = DeckPage.Get()) d->Refresh();
}

void PopupLobby::LanguageUpdate() {
  if (auto* s = ShopPage.Get()) s->LanguageUpdate();
  if (auto* r = HomeRewards.Get()) r->LanguageUpdate();
  if (auto* m = Menu.Get()) m->LanguageUpdate();
  if (auto* h = Home.Get()) h->LanguageUpdate();
  if (auto* d = DeckPage.Get()) d->LanguageUpdate();
}

void PopupLobby::ServerTimeUpdate(Const::SystemTime now) {
  if (auto* s = ShopPage.Get()) s->EnrollGoods(now);
  if (auto* r = HomeRewards.Get()) r->CalcServerTime(now);
  AutoDailyCheck(now);
}

void PopupLobby::AutoDailyCheck(Const::SystemTime now) {
  MetaDataManager* meta = FacadeManager::Meta;
  const int32_t season = meta ? meta->Config->GetInt("DAILY_CHECK_SEASON") : 0;
  dailyCheckOpened = ShouldOpenDailyCheck(DataFacade::Account().user().DailyCheck, season, now);
  if (dailyCheckOpened && FacadeManager::Flow) FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyDailyCheck, PopupData{});
}

bool PopupLobby::CheckCard(const std::vector<int64_t>& battleDeck) {
  MetaDataManager* meta = FacadeManager::Meta;
  const std::string toast = CheckBattleDeck(battleDeck, DataFacade::Account().character.races,
                                            [meta](int64_t id) { return meta ? meta->Card->Get(id) : nullptr; });
  if (!toast.empty()) MessageManager::ShowNotice(StrMeta::Get(toast));
  return toast.empty();
}

bool PopupLobby::ShowRandomBox(const std::string& randomBoxName, const std::string& spriteName, ThemaType theme) {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) return false;
  engine::Weak<PopupLobby> self(this);
  ShopPurchase open(*meta, DataFacade::Account());
  const auto r = open.OpenBox(randomBoxName, theme, PriceType::None, 0, {},
                              [self, spriteName](ShopPurchase::Result result, const std::vector<RewardElementDB>& rewards) {
                                if (!self.Alive()) return;
                                self->RefreshPages();
                                if (result != ShopPurchase::Result::Done) {
                                  MessageManager::ShowMsg(StrMeta::Get(ShopPurchase::MessageId(result)), "CONFIRM", "");
                                  return;
                                }
                                if (FacadeManager::Flow)
                                  FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyCardReward,
                                                                      {std::any{self.Get()}, std::any{rewards}, std::any{spriteName}});
                              });
  if (r != ShopPurchase::Result::Done) {
    MessageManager::ShowMsg(StrMeta::Get(ShopPurchase::MessageId(r)), "CONFIRM", "");
    return false;
  }
  return true;
}

void PopupLobby::GamePlay(bool isTraining) {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta || !deck_) return;
  AccountData& account = DataFacade::Account();
  const CharacterData* row = deck_->CurrentCharacterRow();
  if (!row) return;
  // The deck model's character is the truth; the account selection follows it.
  account.SelectCharacter(*row);
  const NetworkBE::CharacterDB* record = account.GetMyCharacterDB(row->num);
  PlayCheckInput in;
  in.overlayAnimating = LobbyMatchStart::IsAnimProgress();
  in.characterState = row->used;
  in.characterBought = record && record->IsBuy;
  in.race = row->races;
  in.battleDeck = deck_->GetBattleCard();
  in.autoTutorial = meta->Config->GetInt("AUTO_TUTORIAL_ALLOW") == 1;
  const CheckFlag& flags = account.user().CheckFlag;
  in.tutorialDoneForRace = row->races == RacesType::Runner ? flags.TutorialRunner : flags.TutorialDemon;
  const PlayCheckResult result = CheckPlay(in, [meta](int64_t id) { return meta->Card->Get(id); });
  switch (result.decision) {
    case PlayDecision::Ignore: return;
    case PlayDecision::Refuse: MessageManager::ShowNotice(StrMeta::Get(result.toast)); return;
    case PlayDecision::Tutorial: {
      // The flag is written before the tutorial starts; a refused write takes it back, so the
      // next Play asks again.
      const RacesType race = row->races;
      const bool runner = race == RacesType::Runner;
      auto flag = [runner](UserDB& u) -> bool& { return runner ? u.CheckFlag.TutorialRunner : u.CheckFlag.TutorialDemon; };
      account.ApplyUserChange([flag](UserDB& u) { flag(u) = true; }, [flag](UserDB& u) { flag(u) = false; },
                              [race](bool ok) {
                                if (ok) LobbyWidgetTrackPresenter::StartTutorial(race, false);
                              });
      return;
    }
    case PlayDecision::Start: break;
  }
  account.character.SettingCard(in.battleDeck, [meta](int64_t id) { return meta->Card->GetMyLevelCardID(id); });
  if (isTraining) {
    LobbyMatchStart::LoadingStart(InGameLoading::Training, true);
  } else {
    LobbyMatchStart::ShowMatchingUI();
  }
}
