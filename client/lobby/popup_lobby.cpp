/*
 * Runs the lobby: sets up its services once, moves between its pages and passes refreshes,
 * language changes and server time on to their parts. Initialize builds the deck model and the
 * subscriptions; the first Show then connects the views, and each Show selects a page and asks for
 * the server time. SetState puts a page up directly, while ChangeState goes through the pager's
 * page change. Callbacks that use the lobby later hold it weakly and check it first, because a
 * scene change can remove it.
 */
#include "client/lobby/popup_lobby.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/UI/flow_manager.h"
#include "client/framework/UI/message_manager.h"
#include "client/framework/UI/popup_manager.h"
#include "client/framework/UI/widgets/overlap_scroll_rect.h"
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
#include "client/lobby/lobby_mini_loading.h"
#include "client/lobby/lobby_widget_menu_view.h"
#include "client/lobby/lobby_widget_wheel_view.h"
#include "client/lobby/lobby_play_check.h"
#include "client/lobby/lobby_purchases.h"
#include "client/lobby/lobby_victory_slots.h"
#include "client/lobby/lobby_widget_track_presenter.h"
#include "client/net/backend/network_be_manager.h"
#include "client/shop/daily_check_model.h"
#include "client/shop/lobby_reward_presenter.h"
#include "client/shop/lobby_shop_presenter.h"
#include "client/shop/popup_sub_lobby_reward.h"
#include "client/shop/shop_purchase.h"
#include "client/shop/time_rules.h"
#include "client/data/pref.h"
#include "client/framework/sound_manager.h"
#include "client/rules/skylatch_main.h"
#include "platform/engine/app/app.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/rx/timers.h"
#include "platform/task/waits.h"

PopupLobby::PopupLobby() = default;
// Pairs with the Install in Initialize, so the random-box handler is taken back when the lobby
// goes.
PopupLobby::~PopupLobby() { RandomBoxLink::Remove(this); }

void PopupLobby::Initialize() {
  if (initialized_) return;
  // Set before the check for a chart store, so a lobby opened without one does not try again: it
  // keeps no deck model, and GamePlay tests deck_ for that.
  initialized_ = true;
  PopupBase::Initialize();
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) {
    Debugb::Warn("[Lobby] no chart store: the lobby opens empty");
    return;
  }
  AccountData& account = DataFacade::Account();
  LobbyDeckServices s;
  s.meta = meta;
  s.account = &account;
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  // Character records are written where the account writes (the backend in the game).
  if (be) {
    s.insert = [be](const NetworkBE::CharacterDB& r) { be->InsertCharacterDB(r); };
    s.makeDefault = [be](const CharacterData& row) { return be->GetDefaultCharacterDB(row); };
  }
  deck_ = std::make_unique<LobbyDeckModel>(s);
  deck_->Init(2);
  // This takes a reference to the deck model, so deck_ has to be built first.
  purchases_ = std::make_unique<LobbyPurchases>(*meta, account, nullptr, *deck_);
  // The match clock's offset from the server's time, before any match reads it.
  if (NetworkBEManager* backend = FacadeManager::NetBE.Get())
    backend->ServerTime(this, [](std::optional<Const::SystemTime> now) {
      if (!now) return;
      using namespace std::chrono;
      // The server's time is turned into units of 100 nanoseconds: one second is 1,000,000,000 ns,
      // or 10,000,000 units. playTick holds the device's count minus the server's; without an
      // answer it keeps its value.
      SkylatchMain::playTick = SkylatchMain::UtcNowTicks() - duration_cast<nanoseconds>(now->time_since_epoch()).count() / 100;
    });
  // One finger at a time, for the whole app.
  engine::input::PointerInput::Get().SetMultiTouch(false);
  // The texts are built for the language in use now; a later change rebuilds them.
  currentLang_ = StrMeta::GetLang();
  engine::Weak<PopupLobby> self(this);
  RandomBoxLink::Install(this, [self](RandomBoxRequest request) {
    // A request that comes after the lobby is gone is answered with NoBox, as there is nothing to
    // open it in.
    return self.Alive() ? self->ShowRandomBox(std::move(request)) : ShopPurchase::Result::NoBox;
  });
  // currentLang_ is set before this subscription, so a report of the language already in use ends
  // at the comparison in LanguageUpdate.
  StrMeta::ObservingLang().Subscribe([self](const int32_t&) {
    if (self.Alive()) self->LanguageUpdate();
  }).AddTo(static_cast<engine::Component*>(this));
  // LoadSounds hides this again after its half-second wait, even when there is no sound manager.
  if (auto* m = MiniLoading.Get()) m->ShowLoading();
  LoadSounds();
}

void PopupLobby::LoadSounds() {
  if (soundsLoaded_) return;
  soundsLoaded_ = true;
  // The coroutine gets the lobby as a parameter, not as a capture. Parameters are kept in the
  // coroutine's own frame, while this lambda object is gone once the statement ends, long before
  // the waits do.
  [](engine::Weak<PopupLobby> self) -> task::Task<> {
    if (SoundManager* sound = FacadeManager::Sound.Get()) {
      co_await sound->PreLoadSFX(SoundLoad::Lobby);
      // The lobby may go during any wait, so it is checked after each co_await before a member is
      // used.
      if (!self.Alive()) co_return;
      if (Pref::GetBool(Const::PREF_BGM, true) && FacadeManager::Sound) FacadeManager::Sound->PlayBGM(Sound_Lobby);
    }
    co_await task::Delay(0.5, self);
    if (!self.Alive()) co_return;
    if (auto* m = self->MiniLoading.Get()) m->HideLoading();
    // A one-shot request to search for a match once the lobby is up; cleared before acting.
    if (Pref::GetBool(Const::PREF_MATCHING_STANDBY, false)) {
      Pref::SetBool(Const::PREF_MATCHING_STANDBY, false);
      LobbyMatchStart::ShowMatchingUI();
    }
  }(engine::Weak<PopupLobby>(this))
                                      .Forget();
}

void PopupLobby::Update() {
  PopupBase::Update();
  if (engine::App* app = engine::App::Current(); app && app->BackPressed()) OnBackKey();
}

void PopupLobby::OnBackKey() {
  // Back closes an open edit menu first, through the same path as its button, so the new order is
  // written; only without one does it ask about quitting.
  if (LobbyWidgetTrackPresenter* track = WidgetTrack.Get())
    if (LobbyWidgetMenuView* menu = track->MenuView.Get(); menu && menu->IsShown()) return menu->OnClickCloseButton();
  // One question at a time: a second press while it is open does not stack another.
  if (auto* msg = FacadeManager::Popup ? FacadeManager::Popup->GetPopup(PopupStyle::SubLobbyMessage) : nullptr;
      msg && msg->Owner()->ActiveInHierarchy())
    return;
  MessageManager::ShowMsg(StrMeta::Get("MSG_EXIT"), StrMeta::Get("CANCEL"), StrMeta::Get("EXIT"), nullptr, [] {
    if (NetworkBEManager::quitApplication) NetworkBEManager::quitApplication();
  });
}

void PopupLobby::Show(const PopupData& data) {
  PopupBase::Show(data);
  const Args* args = data.Get<Args>();
  // Opened without arguments, the lobby starts on Home.
  const LobbyMenuState state = args ? args->state : LobbyMenuState::Home;
  // The views are connected on the first Show only. A second pass would run Init on each of them
  // again and create the shop, reward and slot parts anew.
  if (!viewsReady_) {
    viewsReady_ = true;
    engine::Weak<PopupLobby> self(this);
    if (auto* m = Menu.Get())
      m->Init([self](LobbyMenuState s) { if (self.Alive()) self->ChangeState(s); },
              [self] {
                if (self.Alive())
                  if (auto* w = self->Wheel.Get()) w->Show(true, true);
              });
    if (auto* h = Home.Get()) h->Init(*this);
    if (auto* t = Top.Get()) t->Init(*this);
    if (auto* d = DeckPage.Get()) d->Init(*this);
    if (auto* t = WidgetTrack.Get()) t->Init(*this);
    if (auto* p = Pager.Get()) {
      p->onSwipe = [self](int dir) {
        if (!self.Alive()) return;
        // The pages follow the enum's order, so a swipe of +1 goes to the next one. A result below
        // 0 or past Deck is dropped: the row of pages has two ends and does not wrap.
        const int next = static_cast<int>(self->State()) + dir;
        if (next >= 0 && next <= static_cast<int>(LobbyMenuState::Deck)) self->SetState(static_cast<LobbyMenuState>(next));
      };
      p->onSwipeStart = [self] {
        if (self.Alive())
          if (auto* w = self->Wheel.Get()) w->Show(false, false);
      };
      // The back gesture's question has its own fixed wording.
      p->onAskQuit = [] {
        MessageManager::ShowMsg("정말 종료하시겠습니까?", "취소", "종료", nullptr, [] {
          if (NetworkBEManager::quitApplication) NetworkBEManager::quitApplication();
        });
      };
    }
    if (auto* pager = Pager.Get())
      if (LobbyShopPresenter* shop = LobbyShopPresenter::Create(pager->page_Shop.Get())) {
        ShopPage = engine::Weak<LobbyShopPresenter>(shop);
        shop->Init([self] {
          if (self.Alive()) self->RefreshPages();
        });
      }
    // The shop's and the deck page's scroll views hand sideways drags to the pager.
    if (auto* pager = Pager.Get())
      for (engine::GameObject* page : {pager->page_Shop.Get(), pager->page_Deck.Get()})
        if (page)
          for (ChildScrollRect* scroll : page->GetComponentsInChildren<ChildScrollRect>(true)) scroll->SetParent(pager);
    if (auto* h = Home.Get())
      if (LobbyRewardPresenter* rewards = LobbyRewardPresenter::Create(h->Owner())) {
        HomeRewards = engine::Weak<LobbyRewardPresenter>(rewards);
        rewards->Init([self] {
          if (self.Alive()) self->RefreshPages();
        });
      }
    if (auto* h = Home.Get())
      if (LobbyVictorySlots* slots = LobbyVictorySlots::Create(h->Owner())) {
        VictorySlots = engine::Weak<LobbyVictorySlots>(slots);
        slots->onOpened = [self] {
          if (self.Alive()) self->RefreshPages();
        };
      }
    // Comes last, once the shop, the rewards and the victory slots exist, so that they are
    // labelled along with the rest.
    Relabel();
  }
  // Comes after the block above, since on the first Show the menu, the home page and the pager
  // must be connected before a page is put up.
  SetState(state);
  if (auto* t = Top.Get()) t->Refresh();
  // Cleared once shown, so the message appears on one Show and not on each return to the lobby.
  if (ERROR_MSG == "MSG_NETWORK_GAME_CANCLE") {
    MessageManager::ShowMsg(StrMeta::Get(ERROR_MSG), StrMeta::Get("CONFIRM"), "");
    ERROR_MSG.clear();
  }
  // Asked on every Show. An answer without a time updates nothing that depends on it, the daily
  // check included.
  if (NetworkBEManager* be = FacadeManager::NetBE.Get()) {
    engine::Weak<PopupLobby> self(this);
    be->ServerTime(this, [self](std::optional<Const::SystemTime> now) {
      if (self.Alive() && now) self.Get()->ServerTimeUpdate(*now);
    });
  }
}

// Puts a page up directly. Unlike ChangeState it does not test for a busy pager or for the page
// already being current, so Show can use it to draw the same page again.
void PopupLobby::SetState(LobbyMenuState state, int shopSection) {
  state_.SetValue(state);
  // The section matters for the shop alone. The scroll is set before the pager shows the page, so
  // the page comes up at the right section.
  if (state == LobbyMenuState::Shop)
    if (auto* s = ShopPage.Get()) s->SetScrollPos(shopSection, false);
  CheckTutorial();
  if (auto* p = Pager.Get()) p->Show(state);
  if (auto* m = Menu.Get()) m->Refresh(state);
  if (state == LobbyMenuState::Home)
    if (auto* h = Home.Get()) h->Refresh();
}

// A request is dropped while the pager is still moving or when the page is already current, so a
// quick second tap cannot start another move. The state is written before the move begins, so
// State already names the new page while the pager is on its way.
void PopupLobby::ChangeState(LobbyMenuState state, int shopSection) {
  LobbyPagePresenter* pager = Pager.Get();
  if (pager && pager->IsBusy()) return;
  if (state == state_.Value()) return;
  // Without a pager there is no page change to run, so SetState does the whole job.
  if (!pager) {
    SetState(state, shopSection);
    return;
  }
  state_.SetValue(state);
  if (state == LobbyMenuState::Shop)
    if (auto* s = ShopPage.Get()) s->SetScrollPos(shopSection, false);
  CheckTutorial();
  pager->ChangePage(state);
  if (auto* m = Menu.Get()) m->Refresh(state, true);
  if (auto* w = Wheel.Get()) w->Show(false, false);
  if (state == LobbyMenuState::Home)
    if (auto* h = Home.Get()) h->Refresh();
}

void PopupLobby::OpenShopSection(int shopSection) {
  if (State() != LobbyMenuState::Shop) return ChangeState(LobbyMenuState::Shop, shopSection);
  // ChangeState ignores a request for the current page, so inside the shop the scroll has to be
  // moved here.
  if (auto* s = ShopPage.Get()) s->SetScrollPos(shopSection, true);
}

void PopupLobby::CheckTutorial() {
  engine::Weak<PopupLobby> self(this);
  rx::Timer(0.5, this).Subscribe([self](const int64_t&) {
    // The page is checked again after the half second, so a player who only passes through Home is
    // offered nothing. Several timers may be waiting after quick page changes; the flag set by the
    // first one stops the others.
    if (!self.Alive() || self->State() != LobbyMenuState::Home) return;
    AccountData& account = DataFacade::Account();
    if (account.user().CheckFlag.HomeTuto) return;
    // Set before the write; a refused write takes it back so the tutorial is offered again.
    account.ApplyUserChange([](UserDB& u) { u.CheckFlag.HomeTuto = true; }, [](UserDB& u) { u.CheckFlag.HomeTuto = false; },
                            [self](bool ok) {
                              // The tutorial opens only after the write has succeeded, so one that
                              // is shown is also on record as offered.
                              if (ok && self.Alive() && FacadeManager::Flow)
                                FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyTutorial, PopupData{});
                            });
  });
}

// The common follow-up to purchases, rewards, opened slots and random boxes: the top bar, the home
// page and the deck's cards are drawn again from the changed account.
void PopupLobby::RefreshPages() {
  if (auto* t = Top.Get()) t->Refresh();
  if (auto* h = Home.Get()) h->Refresh();
  if (auto* d = DeckPage.Get()) d->RefreshCardUpdate();
}

void PopupLobby::LanguageUpdate() {
  const int32_t lang = StrMeta::GetLang();
  if (lang == currentLang_) return;
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  MetaDataManager* meta = FacadeManager::Meta;
  // The card chart is emptied only when there is a chart store to fill it again; otherwise the
  // lobby keeps the rows it has and only re-labels.
  if (!be || !meta || be->ChartFileIds().empty()) {
    currentLang_ = lang;
    Relabel();
    return;
  }
  if (auto* m = MiniLoading.Get()) m->ShowLoading();
  meta->Card->Init();
  [](engine::Weak<PopupLobby> self, NetworkBEManager* backend, int32_t target) -> task::Task<> {
    // The card chart is empty from the Init above until this load ends, so the labels wait for it
    // and the loading sign covers the gap. currentLang_ moves on only then too.
    co_await backend->StartLoadCharts(true);
    if (!self.Alive()) co_return;
    self->currentLang_ = target;
    self->Relabel();
    if (auto* m = self->MiniLoading.Get()) m->HideLoading();
  }(engine::Weak<PopupLobby>(this), be, lang)
                                            .Forget();
}

// Parts that do not exist yet are skipped, so a language change may arrive before the first Show
// has created the shop and the rewards. The widget edit menu is not in this list because it is
// labelled again each time it opens.
void PopupLobby::Relabel() {
  if (auto* s = ShopPage.Get()) s->LanguageUpdate();
  if (auto* r = HomeRewards.Get()) r->LanguageUpdate();
  if (auto* v = VictorySlots.Get()) v->LanguageUpdate();
  if (auto* m = Menu.Get()) m->LanguageUpdate();
  if (auto* h = Home.Get()) h->LanguageUpdate();
  if (auto* d = DeckPage.Get()) d->LanguageUpdate();
  if (auto* w = Wheel.Get()) w->LanguageUpdate();
}

// One answer serves all the timed parts, so the goods, the rewards, the slots and the daily check
// work from the same moment.
void PopupLobby::ServerTimeUpdate(Const::SystemTime now) {
  if (auto* s = ShopPage.Get()) s->EnrollGoods(now);
  if (auto* r = HomeRewards.Get()) r->CalcServerTime(now);
  if (auto* v = VictorySlots.Get()) v->Fill(now);
  AutoDailyCheck(now);
}

void PopupLobby::AutoDailyCheck(Const::SystemTime now) {
  MetaDataManager* meta = FacadeManager::Meta;
  const int32_t season = meta ? meta->Config->GetInt("DAILY_CHECK_SEASON") : 0;
  // The order of the tests matters: meta is checked before InSeason dereferences it. Without a
  // chart store the season falls back to 0, but that same check keeps the popup closed.
  dailyCheckOpened = ShouldOpenDailyCheck(DataFacade::Account().user().DailyCheck, season, now) && meta &&
                     DailyCheckModel::InSeason(*meta, now, TimeRules::LocalOffset());
  if (dailyCheckOpened && FacadeManager::Flow) FacadeManager::Flow->ChangeSubPopup(PopupStyle::SubLobbyDailyCheck, PopupData{});
}

bool PopupLobby::CheckCard(const std::vector<int64_t>& battleDeck) {
  MetaDataManager* meta = FacadeManager::Meta;
  // The check answers with the key of the text to show, and an empty key means the deck may be
  // used. Without a chart store the lookup finds no card for any id.
  const std::string toast = CheckBattleDeck(battleDeck, DataFacade::Account().character.races,
                                            [meta](int64_t id) { return meta ? meta->Card->Get(id) : nullptr; });
  if (!toast.empty()) MessageManager::ShowNotice(StrMeta::Get(toast));
  return toast.empty();
}

ShopPurchase::Result PopupLobby::ShowRandomBox(RandomBoxRequest request) {
  if (!request.open) return ShopPurchase::Result::NoBox;
  engine::Weak<PopupLobby> self(this);
  const std::string sprite = request.sprite;
  const bool over = request.overOpenPopups;
  // Taken out of the request and copied into the callback, because the request itself ends with
  // this call while the answer may come later.
  ShopPurchase::Done follow = std::move(request.done);
  const auto r = request.open([self, sprite, over, follow](ShopPurchase::Result result, const std::vector<RewardElementDB>& rewards) {
    // The caller's own follow-up runs first and does not depend on the lobby, so it hears the
    // result even after a scene change.
    if (follow) follow(result, rewards);
    // A lobby gone by the answer (a scene change) has nothing to show it in.
    if (!self.Alive()) return;
    self->RefreshPages();
    if (result != ShopPurchase::Result::Done) {
      MessageManager::ShowMsg(StrMeta::Get(ShopPurchase::MessageId(result)), "CONFIRM", "");
      return;
    }
    if (!FacadeManager::Flow) return;
    const PopupSubLobbyReward::Args reveal{rewards, sprite};
    if (over) FacadeManager::Flow->AddSubPopup(reveal);
    else FacadeManager::Flow->ChangeSubPopup(reveal);
  });
  // This judges only how the request started. Done leaves the outcome to the callback above and
  // Busy stays silent; another result gets its message here.
  if (r != ShopPurchase::Result::Done && r != ShopPurchase::Result::Busy)
    MessageManager::ShowMsg(StrMeta::Get(ShopPurchase::MessageId(r)), "CONFIRM", "");
  return r;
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
  // A character without a record counts as not bought, just like a record whose IsBuy is false.
  in.characterBought = record && record->IsBuy;
  in.race = row->races;
  in.battleDeck = deck_->GetBattleCard();
  // Only the value 1 turns this on; any other number counts as off.
  in.autoTutorial = meta->Config->GetInt("AUTO_TUTORIAL_ALLOW") == 1;
  const CheckFlag& flags = account.user().CheckFlag;
  // Each race has a flag of its own, so having done the runner tutorial says nothing about the
  // demon one.
  in.tutorialDoneForRace = row->races == RacesType::Runner ? flags.TutorialRunner : flags.TutorialDemon;
  // The decision is made from this one set of values; the switch below only carries it out.
  const PlayCheckResult result = CheckPlay(in, [meta](int64_t id) { return meta->Card->Get(id); });
  switch (result.decision) {
    case PlayDecision::Ignore: return;
    case PlayDecision::Refuse: MessageManager::ShowNotice(StrMeta::Get(result.toast)); return;
    case PlayDecision::Tutorial: {
      // The flag is written before the tutorial starts; a refused write takes it back, so the
      // next Play asks again.
      const RacesType race = row->races;
      const bool runner = race == RacesType::Runner;
      // The written return type bool& matters: without it the lambda would return a copy, and
      // neither the change nor its undo would reach the user record.
      auto flag = [runner](UserDB& u) -> bool& { return runner ? u.CheckFlag.TutorialRunner : u.CheckFlag.TutorialDemon; };
      account.ApplyUserChange([flag](UserDB& u) { flag(u) = true; }, [flag](UserDB& u) { flag(u) = false; },
                              [race](bool ok) {
                                if (ok) LobbyWidgetTrackPresenter::StartTutorial(race, false);
                              });
      return;
    }
    case PlayDecision::Start: break;
  }
  // Reached only when the check says Start. It comes before the branch, so training and a matched
  // game set out with the same battle deck, each card id mapped by GetMyLevelCardID.
  account.character.SettingCard(in.battleDeck, [meta](int64_t id) { return meta->Card->GetMyLevelCardID(id); });
  if (isTraining) {
    LobbyMatchStart::LoadingStart(InGameLoading::Training, true);
  } else {
    LobbyMatchStart::ShowMatchingUI();
  }
}
