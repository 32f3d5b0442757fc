#include "client/matching/lobby_matching_presenter.h"

#include <cmath>
#include <cstdio>

#include "client/data/character_meta_data.h"
#include "client/data/data_hooks.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/data/const.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

using engine::Vec3;
using tween::Curve;

namespace {
void SetActive(const engine::Weak<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
template <class T>
void SetActive(const engine::Weak<T>& c, bool on) {
  if (c) c->Owner()->SetActive(on);
}
std::string Str(const char* id) { return StrMeta::Get(id); }
}  // namespace

LobbyMatchingPresenter* LobbyMatchingPresenter::Create() {
  if (instance) return instance.Get();
  RegisterType();
  engine::GameObject* o = engine::Resources::Instantiate(kTemplate);
  if (!o) {
    Debugb::LogWarning("[net] the matchmaking overlay template is missing");
    return nullptr;
  }
  return o->GetComponent<LobbyMatchingPresenter>();
}

void LobbyMatchingPresenter::Awake() {
  if (instance && instance.Get() != this) {
    // Only the first overlay of the process lives on.
    engine::GameObject::Destroy(Owner());
    return;
  }
  instance = this;
  FacadeManager::Matching = this;
  Owner()->SetSurvivesSceneLoad(true);
  for (auto* o : {&homeHolder, &awayHolder, &tf_VSTop, &tf_VSBottom, &homeNickInfoHolder, &awayNickInfoHolder})
    if (*o) restPositions_.push_back({*o, (*o)->GetTransform().LocalPosition()});
  for (auto* t : {&img_HomeCharacter, &img_AwayCharacter})
    if (*t) restPositions_.push_back({(*t)->Owner(), (*t)->Owner()->GetTransform().LocalPosition()});
  for (auto* t : {&txt_HomeRaces, &txt_AwayRaces})
    if (*t) restPositions_.push_back({(*t)->Owner(), (*t)->Owner()->GetTransform().LocalPosition()});
  if (window) {
    windowCentre_ = window->GetTransform().LocalPosition();
    const float height = Owner()->GetTransform().Size().y;
    const float bar = bottomHolder ? bottomHolder->GetTransform().Size().y : 0.0f;
    viewUpStandbyPos_ = {windowCentre_.x, height, windowCentre_.z};
    viewUpPos_ = {windowCentre_.x, height - bar, windowCentre_.z};
  }
  if (loadingBarView) {
    originLoadingPos_ = loadingBarView->Owner()->GetTransform().LocalPosition();
    BottomLoadingPos_ = originLoadingPos_;
    BottomLoadingPos_.y = -Owner()->GetTransform().Size().y / 2 + 120;
  }
  if (Btn_Minimum) Btn_Minimum->OnClick().Connect([this] {
      if (!isMatchSuccess) OnClickMinimum(true);
    });
  if (Btn_Bottom) Btn_Bottom->OnClick().Connect([this] { OnClickMinimum(false); });
  if (Btn_MatchCancel) Btn_MatchCancel->OnClick().Connect([this] { CancelMatching(); });
  SetActive(homeHolder, false);
  SetActive(awayHolder, false);
  SetActive(tf_VSHolder, false);
  SetActive(bottomHolder, false);
  SetActive(loadingViewWindow, false);
  if (loadingBarView) loadingBarView->Init();
}

void LobbyMatchingPresenter::OnDestroy() {
  DisposeSearch();
  tweens_.Dispose();
  loadingSub_.Dispose();
  if (instance.Get() == this) instance.Reset();
  if (FacadeManager::Matching.Get() == this) FacadeManager::Matching.Reset();
}

// ---- the loading bar ----

rx::Observable<InGameLoading> LobbyMatchingPresenter::ObserveIngameLoadingState() {
  return rx::Watch(engine::Lifetime::Process(), [] { return InGameLoadingState::LoadingState().Value(); });
}

std::string LobbyMatchingPresenter::StepTitle(InGameLoading step) {
  if (!StepDescription(step)) return {};
  // step / 16 as a percentage, halves to the even neighbour.
  const double percent = static_cast<int>(step) * 0.0625 * 100.0;
  return std::to_string(static_cast<int>(std::nearbyint(percent))) + " %";
}

const char* LobbyMatchingPresenter::StepDescription(InGameLoading step) {
  switch (step) {
    case InGameLoading::InitStart: return "LOADING_GAME_INIT";
    case InGameLoading::LoadStart: return "LOADING_GAME_START";
    case InGameLoading::LoadField: return "LOADING_GAME_FIELD";
    case InGameLoading::LoadHand: return "LOADING_GAME_HAND";
    case InGameLoading::LoadCommon: return "LOADING_GAME_OBJECT";
    case InGameLoading::LoadRunner: return "LOADING_GAME_RUNNER";
    case InGameLoading::LoadDevil: return "LOADING_GAME_DEMON";
    case InGameLoading::LoadEffect: return "LOADING_GAME_EFFECT";
    case InGameLoading::LoadSound: return "LOADING_GAME_SOUND";
    case InGameLoading::WaitGame: return "LOADING_GAME_WAIT_OPPONENT";
    case InGameLoading::StartGame: return "LOADING_GAME_FINISH";
    default: return nullptr;
  }
}

void LobbyMatchingPresenter::ShowStep(InGameLoading step) {
  if (!loadingBarView) return;
  loadingBarView->SetProgress(static_cast<float>(step), 16.0f);
  if (const char* desc = StepDescription(step)) loadingBarView->SetText(StepTitle(step), Str(desc));
}

void LobbyMatchingPresenter::LoadingStart(InGameLoading loadingLocation, bool isFullLoad) {
  isLoading = true;
  if (loadingGroup) loadingGroup->SetAlpha(1);
  InGameLoadingState::LoadingState().SetValue(InGameLoading::None);
  if (!loadingBarView) return;
  loadingBarView->SetProgress(0, 1);
  SetActive(loadingViewWindow, isFullLoad);
  loadingBarView->Show(true);
  loadingBarView->Owner()->GetTransform().SetLocalPosition(isFullLoad ? originLoadingPos_ : BottomLoadingPos_);
  switch (loadingLocation) {
    case InGameLoading::Tutorial:
      loadingBarView->SetText("0 %", Str("LOADING_GAME_TUTORIAL"));
      if (auto* relay = NetworkRelayManager::Instance()) relay->IsSolo = true;
      Const::LoadScene("SceneTutorial");
      break;
    case InGameLoading::Training:
      loadingBarView->SetText("0 %", Str("LOADING_GAME_TRAINING"));
      Const::LoadScene("SceneTraining");
      break;
    case InGameLoading::NormalMatch: loadingBarView->SetText("0 %", Str("LOADING_GAME_MATCHING")); break;
    default: break;
  }
}

void LobbyMatchingPresenter::HideLoadingView(bool execFadeOut) {
  isLoading = false;
  auto hide = [](LobbyMatchingPresenter* self) {
    SetActive(self->loadingViewWindow, false);
    if (self->loadingBarView) self->loadingBarView->Show(false);
  };
  if (!execFadeOut || !loadingGroup) {
    hide(this);
    return;
  }
  engine::Weak<LobbyMatchingPresenter> self(this);
  tweens_.Add(tween::Tween(0.3f, 1, 0, Curve::Linear, this).Subscribe([self](const float& a) {
    if (self && self->loadingGroup) self->loadingGroup->SetAlpha(a);
  }, [self, hide] {
    if (self) hide(self.Get());
  }));
}

// ---- matchmaking ----

void LobbyMatchingPresenter::Init() {
  if (loadingBarView) {
    loadingBarView->Init();
    loadingBarView->SetProgress(0, 0);
    loadingBarView->Show(false);
  }
  SetActive(loadingViewWindow, false);
  DisposeSearch();
  loadingSub_.Dispose();
  engine::Weak<LobbyMatchingPresenter> self(this);
  loadingSub_ = ObserveIngameLoadingState().Subscribe([self](const InGameLoading& s) {
    if (self) self->ShowStep(s);
  }).AddTo(this);
  IsTryMatching = isMatchSuccess = isMinimumState = isAnimProgress = isLoading = false;
  if (homeHolder && homeHolder->ActiveSelf()) {
    SetActive(homeHolder, false);
    SetActive(awayHolder, false);
  }
  // Back where the template put them, so the next search slides them in again.
  tweens_.Clear();
  SetActive(tf_VSHolder, false);
  SetActive(bottomHolder, false);
  for (const auto& [o, rest] : restPositions_)
    if (o) o->GetTransform().SetLocalPosition(rest);
  if (window) window->GetTransform().SetLocalPosition(windowCentre_);
  if (auto* relay = NetworkRelayManager::Instance()) {
    relay->Disconnect();
    relay->Init();
  }
}

void LobbyMatchingPresenter::ShowMatchingUI() { ShowMatchingUIAsync().Forget(); }

task::Task<> LobbyMatchingPresenter::ShowMatchingUIAsync() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  if (IsTryMatching) {
    co_await SetMinimum(false);
    co_return;
  }
  IsTryMatching = true;
  isAnimProgress = true;
  co_await SetMatchUIShow(true);
  if (!self) co_return;
  isAnimProgress = false;
  MatchCheck();
  StartMatching(0);
  const double wait = FacadeManager::Meta && FacadeManager::Meta->Config ? FacadeManager::Meta->Config->GetInt("AUTO_MATCHING_AI_TIMER") : 0;
  disposables_.Add(rx::Timer(wait, this).Subscribe([self](const int64_t&) {
    LobbyMatchingPresenter* p = self.Get();
    if (!p || !p->IsTryMatching || p->isMatchSuccess || p->isLoading) return;
    // A training match started from the lobby is running: the search keeps going behind it.
    if (auto* relay = NetworkRelayManager::Instance(); relay && relay->IsTraining) return;
    p->MatchingSuccess(true);
  }).AddTo(this));
}

void LobbyMatchingPresenter::StartMatching(int waitTimeMs) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  auto start = [self] {
    LobbyMatchingPresenter* p = self.Get();
    if (!p) return;
    AccountData& account = DataFacade::Account();
    p->matchingCharacterData = account.character;
    p->matchingCardDecks = account.character.cardIds;
    ++p->searchCount;
    if (auto* relay = NetworkRelayManager::Instance())
      relay->Matching(account.loginData().NickName, account.character.races, account.GetSelectCharacterID(),
                      [](const std::string& m) { Debugb::Log("[net] room creation failed: ", m); });
  };
  if (waitTimeMs <= 0) {
    start();
    return;
  }
  disposables_.Add(rx::Timer(waitTimeMs / 1000.0, this).Subscribe([start](const int64_t&) { start(); }).AddTo(this));
}

void LobbyMatchingPresenter::MatchCheck() {
  auto* relay = NetworkRelayManager::Instance();
  if (!relay) return;
  engine::Weak<LobbyMatchingPresenter> self(this);
  engine::Weak<NetworkRelayManager> weakRelay(relay);
  disposables_.Add(rx::Watch(this, [weakRelay] { return weakRelay ? weakRelay->State() : StateMatchType::None; })
                       .Subscribe([self](const StateMatchType& s) {
                         LobbyMatchingPresenter* p = self.Get();
                         if (!p) return;
                         if (s == StateMatchType::WaitPlayer) p->StartMatching(1000);
                         else if (s == StateMatchType::SuccessMatching && !p->isMatchSuccess) p->MatchingSuccess(false);
                       }));
}

void LobbyMatchingPresenter::CancelMatching() {
  if (isAnimProgress) return;
  CancelAsync().Forget();
}

task::Task<> LobbyMatchingPresenter::CancelAsync() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  IsTryMatching = false;
  isAnimProgress = true;
  auto* relay = NetworkRelayManager::Instance();
  if (relay) relay->IsMatching = false;
  if (isMatchSuccess) {
    isAnimProgress = false;
    co_return;
  }
  if (relay) relay->CancelMatching();
  co_await SetMatchUIShow(false);
  if (self) isAnimProgress = false;
}

void LobbyMatchingPresenter::MatchingSuccess(bool isAutoMatchAI) { MatchingSuccessAsync(isAutoMatchAI).Forget(); }

task::Task<> LobbyMatchingPresenter::MatchingSuccessAsync(bool isAutoMatchAI) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  AccountData& account = DataFacade::Account();
  if (matchingCharacterData.num != 0) {
    account.SelectCharacter(matchingCharacterData);
    account.character.SetMatchingCard(matchingCardDecks);
  }
  DataHooks::LogEvent("MatchingCharacter", matchingCharacterData.races == RacesType::Demon ? "Demon" : "Runner", 0);
  for (int i = 0; i < 12; ++i)
    DataHooks::LogEvent("EquipCard", "card" + std::to_string(i + 1),
                        i < static_cast<int>(matchingCardDecks.size()) ? static_cast<int>(matchingCardDecks[i]) : 0);
  auto* relay = NetworkRelayManager::Instance();
  if (relay) {
    relay->IsTraining = relay->IsAIAutoMatch = isAutoMatchAI;
    relay->IsMatching = !isAutoMatchAI;
    relay->IsSolo = false;
  }
  IsTryMatching = false;
  isMatchSuccess = !isAutoMatchAI;
  if (isAutoMatchAI && relay) {
    relay->CancelMatching();
    relay->Disconnect();
  }
  co_await ShowMatchSuccessUI(isAutoMatchAI);
  if (!self) co_return;
  relay = NetworkRelayManager::Instance();
  if (!isAutoMatchAI && !IsMatchGoingOn(relay)) {
    // The opponent left before the match loaded: back to searching, the relay search goes on.
    HideLoadingView(false);
    isMatchSuccess = false;
    IsTryMatching = true;
    if (relay) relay->IsMatching = false;
    co_await SetMatchUIShow(true);
    co_return;
  }
  // Already in the match scene (the master loaded it): its loading has begun without us.
  if (!isAutoMatchAI && relay->State() != StateMatchType::SuccessMatching) co_return;
  LoadingStart(InGameLoading::NormalMatch, false);
  if (isAutoMatchAI) Const::LoadScene("SceneTraining");
  else relay->LoadGame("SceneIngame");
}

bool LobbyMatchingPresenter::IsMatchGoingOn(const NetworkRelayManager* relay) {
  if (!relay) return false;
  switch (relay->State()) {
    // The client that is not the room's master follows the master into the match scene by
    // scene synchronisation, often while its own success screen still shows: a match loading
    // or running is confirmed, not lost.
    case StateMatchType::SuccessMatching:
    case StateMatchType::LoadScene:
    case StateMatchType::StartGame:
    case StateMatchType::PlayGame: return true;
    default: return false;
  }
}

std::string LobbyMatchingPresenter::GenerateAIName(std::mt19937& random) {
  auto draw = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::string name;
  for (int count = 0; count < draw(3, 8); ++count) name += static_cast<char>('a' + draw(0, 25));
  if (draw(0, 1) == 1)
    for (int count = 0; count < draw(2, 4); ++count) name += static_cast<char>('0' + draw(0, 9));
  return name;
}

task::Task<> LobbyMatchingPresenter::ShowMatchSuccessUI(bool isAutoMatchAI) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  DisposeSearch();
  SetActive(matchingHolder, false);
  SetActive(bottomHolder, false);
  if (isMinimumState) co_await SetMinimum(false);
  if (!self) co_return;
  if (FacadeManager::Sound) FacadeManager::Sound->PlaySFX(matchingSuccess);
  // The match may have picked another character (and side) than the one searched with.
  FillHome();
  std::string nickname;
  const CharacterData* other = nullptr;
  auto* relay = NetworkRelayManager::Instance();
  const CharacterMetaData* chart = FacadeManager::Meta ? FacadeManager::Meta->Character.get() : nullptr;
  if (!isAutoMatchAI) {
    if (relay && relay->Client())
      if (const relay::Room* room = relay->Client()->CurrentRoom())
        for (const auto& [actor, player] : room->players)
          if (!player.is_local && relay->RacesOf(actor) != relay->LocalRaces()) {
            nickname = player.nickname;
            int64_t id = 0;
            if (const relay::PropertyValue* v = player.Find("character_ID"))
              if (const int64_t* n = std::get_if<int64_t>(v)) id = *n;
            if (chart) other = chart->GetCharacter(id);
            break;
          }
    if (!other && chart) {
      auto all = chart->GetAllCharacters(true);
      if (!all.empty()) other = all.front();
    }
  } else {
    nickname = GenerateAIName(random);
    if (relay) relay->AutoMatchAIName = nickname;
    const RacesType otherSide = DataFacade::Account().character.races == RacesType::Demon ? RacesType::Runner : RacesType::Demon;
    if (chart) other = chart->GetFirstInfluenceTypeCharacter(otherSide);
  }
  SetActive(img_AwayCharacter, true);
  SetActive(awayNickInfoHolder, true);
  if (other) SetPicture(img_AwayCharacter, other->spriteName);
  if (txt_AwayNickName) txt_AwayNickName->SetText(engine::ui::EscapeRichText(nickname));
  if (txt_AwayGuildName) txt_AwayGuildName->SetText(kGuildLine);
  // After a success the buttons have nothing left to do; the loading strip takes their place.
  SetActive(Btn_MatchCancel, false);
  SetActive(Btn_Minimum, false);
  for (engine::GameObject* o : {awayNickInfoHolder.Get(), img_AwayCharacter ? img_AwayCharacter->Owner() : nullptr})
    if (o) Move(o, {0, o->GetTransform().LocalPosition().y, 0}, 0.15f, Curve::OutCubic);
  co_await task::Delay(0.15, self);
  if (!self) co_return;
  SetActive(tf_VS, true);
  SetActive(tf_VSTop, false);
  SetActive(tf_VSBottom, false);
  if (tf_VSHolder) Scale(tf_VSHolder.Get(), {4, 4, 4}, 1.0f, Curve::OutBounce);
  co_await task::Delay(2.0, self);
}

task::Task<> LobbyMatchingPresenter::SetMatchUIShow(bool isShow) {
  elapsetime = 0;
  if (!isShow) {
    co_await CloseAnim(0.5f);
    DisposeSearch();
    co_return;
  }
  isMinimumState = false;
  SetActive(Btn_MatchCancel, true);
  SetActive(Btn_Minimum, true);
  if (Btn_MatchCancel)
    if (engine::GameObject* label = Btn_MatchCancel->Owner()->Find("Label"))
      if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(Str("CANCEL"));
  FillHome();
  SetAwayUnknown();
  StartTextAnimations();
  co_await OpenAnim();
}

void LobbyMatchingPresenter::FillHome() {
  AccountData& account = DataFacade::Account();
  if (txt_HomeNickName) txt_HomeNickName->SetText(engine::ui::EscapeRichText(account.loginData().NickName));
  if (txt_HomeGuildName) txt_HomeGuildName->SetText(kGuildLine);
  SetActive(bottomHolder, false);
  SetPicture(img_HomeCharacter, account.character.spriteName);
  const RacesType home = account.character.races == RacesType::Demon ? RacesType::Demon : RacesType::Runner;
  ShowSide(txt_HomeRaces, img_HomeRacesSymbol, home, true);
  ShowSide(txt_AwayRaces, img_AwayRacesSymbol, home == RacesType::Demon ? RacesType::Runner : RacesType::Demon, false);
}

// The name and the icon belong to the side the panel's player plays; the colour tells the
// local player's panel from the opponent's, whichever side each plays.
void LobbyMatchingPresenter::ShowSide(const engine::Weak<engine::ui::Text>& label,
                                      const engine::Weak<engine::ui::Image>& symbol, RacesType race, bool local) {
  const bool demon = race == RacesType::Demon;
  const engine::Color colour =
      engine::ui::ParseColor(local ? Const::HOME_COLOR : Const::AWAY_COLOR).value_or(engine::Color::White());
  if (label) {
    label->SetText(Str(demon ? "DEMON" : "RUNNER"));
    label->SetColor(colour);
  }
  if (!symbol) return;
  symbol->SetColor(colour);
  GResourceManager::LoadAssetAsync<engine::render::Sprite>(
      demon ? kDemonSymbol : kRunnerSymbol, [symbol](engine::render::Sprite s) {
        if (symbol) symbol->SetSprite(std::move(s));
      });
}

void LobbyMatchingPresenter::SetAwayUnknown() {
  SetActive(matchingHolder, true);
  SetActive(img_AwayCharacter, false);
  if (txt_AwayNickName) txt_AwayNickName->SetText("");
}

void LobbyMatchingPresenter::StartTextAnimations() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  static const char* kDots[] = {".", "..", "..."};
  disposables_.Add(rx::Interval(0.2, this).Subscribe([self](const int64_t&) {
    LobbyMatchingPresenter* p = self.Get();
    if (!p || !p->txt_matchWait) return;
    std::string suffix = ".";
    if (p->matchingCount < 3) suffix = kDots[p->matchingCount++];
    else p->matchingCount = 0;
    p->txt_matchWait->SetText(Str("TRY_MATCHING") + suffix);
  }).AddTo(this));
  disposables_.Add(rx::Interval(1.0, this).Subscribe([self](const int64_t&) {
    LobbyMatchingPresenter* p = self.Get();
    if (!p) return;
    ++p->elapsetime;
    if (!p->txt_ElapseTimeInfo) return;
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d ", p->elapsetime / 60, p->elapsetime % 60);
    p->txt_ElapseTimeInfo->SetText(time + Str("TRY_MATCHING"));
  }).AddTo(this));
}

task::Task<> LobbyMatchingPresenter::OpenAnim() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  SetActive(homeHolder, true);
  SetActive(awayHolder, true);
  SetActive(tf_VSHolder, true);
  SetActive(homeNickInfoHolder, false);
  SetActive(awayNickInfoHolder, false);
  SetActive(img_HomeCharacter, false);
  SetActive(img_AwayCharacter, false);
  SetActive(txt_HomeRaces, false);
  SetActive(txt_AwayRaces, false);
  SetActive(tf_VSTop, true);
  SetActive(tf_VSBottom, true);
  SetActive(tf_VS, false);
  if (tf_VSHolder) tf_VSHolder->GetTransform().SetLocalScale({1, 1, 1});
  for (auto* o : {&awayHolder, &homeHolder, &tf_VSTop, &tf_VSBottom})
    if (*o) Move(o->Get(), {0, 0, 0}, 0.5f, Curve::OutQuint);
  co_await task::Delay(0.5, self);
  if (!self) co_return;
  SetActive(homeNickInfoHolder, true);
  SetActive(img_HomeCharacter, true);
  SetActive(txt_HomeRaces, true);
  SetActive(txt_AwayRaces, true);
  for (engine::GameObject* o : {homeNickInfoHolder.Get(), img_HomeCharacter ? img_HomeCharacter->Owner() : nullptr})
    if (o) Move(o, {0, o->GetTransform().LocalPosition().y, 0}, 0.45f, Curve::OutQuint);
  for (auto* t : {&txt_HomeRaces, &txt_AwayRaces})
    if (*t) Move((*t)->Owner(), {0, (*t)->Owner()->GetTransform().LocalPosition().y, 0}, 0.45f, Curve::OutQuint);
  co_await task::Delay(0.45, self);
}

task::Task<> LobbyMatchingPresenter::CloseAnim(float seconds) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  SetActive(tf_VS, false);
  for (const auto& [o, rest] : restPositions_)
    if (o && (o == homeHolder || o == awayHolder || o == tf_VSTop || o == tf_VSBottom))
      Move(o.Get(), rest, seconds, o == homeHolder || o == awayHolder ? Curve::OutCubic : Curve::OutQuint);
  co_await task::Delay(seconds, self);
  if (!self) co_return;
  for (const auto& [o, rest] : restPositions_)
    if (o) o->GetTransform().SetLocalPosition(rest);
  SetActive(tf_VSHolder, false);
  SetActive(homeHolder, false);
  SetActive(awayHolder, false);
  SetActive(bottomHolder, true);
}

task::Task<> LobbyMatchingPresenter::SetMinimum(bool isMinimum) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  isAnimProgress = true;
  isMinimumState = isMinimum;
  SetActive(txt_ElapseTimeInfo, isMinimum);
  SetActive(Btn_Minimum, !isMinimum);
  SetActive(Btn_MatchCancel, !isMinimum);
  SetActive(bottomHolder, isMinimum);
  if (window) Move(window.Get(), isMinimum ? viewUpPos_ : windowCentre_, 0.5f, Curve::OutCubic);
  co_await task::Delay(0.5, self);
  if (self) isAnimProgress = false;
}

void LobbyMatchingPresenter::OnClickMinimum(bool isMinimum) {
  if (isMatchSuccess || isMinimum == isMinimumState || isAnimProgress) return;
  SetMinimum(isMinimum).Forget();
}

void LobbyMatchingPresenter::GameStart() {
  auto* relay = NetworkRelayManager::Instance();
  const bool fromSearch = relay && (relay->IsMatching || relay->IsAIAutoMatch);
  engine::Weak<LobbyMatchingPresenter> self(this);
  auto hidePanels = [self] {
    LobbyMatchingPresenter* p = self.Get();
    if (!p) return;
    SetActive(p->homeHolder, false);
    SetActive(p->awayHolder, false);
    SetActive(p->tf_VSHolder, false);
  };
  if (!fromSearch) {
    // A training match from the lobby: a search still running stays alive above the screen.
    if (IsTryMatching && window) {
      Vec3 up = viewUpStandbyPos_;
      up.y *= 1.1f;
      Move(window.Get(), up, 0.5f, Curve::OutCubic);
    }
    hidePanels();
    return;
  }
  [](engine::Weak<LobbyMatchingPresenter> s, std::function<void()> hide) -> task::Task<> {
    if (!s) co_return;
    co_await s->CloseAnim(1.5f);
    if (!s) co_return;
    s->DisposeSearch();
    hide();
    // The search is over: its bottom strip (the elapsed search time) would lie over the match
    // and its result screen, as if a new search were running.
    SetActive(s->bottomHolder, false);
  }(self, hidePanels).Forget();
}

task::Task<> LobbyMatchingPresenter::GameEnd() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  if (txt_matchWait) txt_matchWait->SetText(Str("MATCHING_END"));
  SetActive(homeHolder, true);
  SetActive(awayHolder, true);
  SetActive(bottomHolder, false);
  for (auto* o : {&awayHolder, &homeHolder})
    if (*o) Move(o->Get(), {0, 0, 0}, 0.5f, Curve::OutQuint);
  co_await task::Delay(0.5, self);
}

void LobbyMatchingPresenter::DisposeSearch() { disposables_.Clear(); }

void LobbyMatchingPresenter::Move(engine::GameObject* o, Vec3 to, float seconds, Curve curve) {
  if (!o) return;
  engine::Weak<engine::GameObject> target(o);
  const Vec3 from = o->GetTransform().LocalPosition();
  tweens_.Add(tween::Stream(seconds, o).Subscribe([target, from, to, curve](const float& p) {
    if (target) target->GetTransform().SetLocalPosition(tween::Lerp(from, to, tween::Evaluate(curve, p)));
  }));
}

void LobbyMatchingPresenter::Scale(engine::GameObject* o, Vec3 to, float seconds, Curve curve) {
  if (!o) return;
  engine::Weak<engine::GameObject> target(o);
  const Vec3 from = o->GetTransform().LocalScale();
  tweens_.Add(tween::Stream(seconds, o).Subscribe([target, from, to, curve](const float& p) {
    if (target) target->GetTransform().SetLocalScale(from + (to - from) * tween::Evaluate(curve, p));
  }));
}

void LobbyMatchingPresenter::SetPicture(engine::Weak<engine::ui::Image> image, const std::string& spriteName) {
  if (!image || spriteName.empty()) return;
  GResourceManager::LoadAssetAsync<engine::render::Sprite>(
      "Characters/character_" + spriteName + ".png", [image](engine::render::Sprite s) {
        if (image) image->SetSprite(std::move(s));
      });
}

void LobbyMatchingPresenter::RegisterType() {
  using P = LobbyMatchingPresenter;
  static bool done = false;
  if (done) return;
  done = true;
  engine::ComponentRegistry::Get()
      .Register<P>("LobbyMatchingPresenter")
      .Bind("loadingViewWindow", &P::loadingViewWindow)
      .Bind("loadingBarView", &P::loadingBarView)
      .Bind("loadingGroup", &P::loadingGroup, std::string("Loading"))
      .Bind("window", &P::window)
      .Bind("homeHolder", &P::homeHolder)
      .Bind("homeNickInfoHolder", &P::homeNickInfoHolder)
      .Bind("awayHolder", &P::awayHolder)
      .Bind("awayNickInfoHolder", &P::awayNickInfoHolder)
      .Bind("matchingHolder", &P::matchingHolder)
      .Bind("tf_VSHolder", &P::tf_VSHolder)
      .Bind("tf_VSTop", &P::tf_VSTop)
      .Bind("tf_VSBottom", &P::tf_VSBottom)
      .Bind("tf_VS", &P::tf_VS)
      .Bind("bottomHolder", &P::bottomHolder)
      .Bind("txt_HomeNickName", &P::txt_HomeNickName)
      .Bind("txt_HomeGuildName", &P::txt_HomeGuildName)
      .Bind("txt_HomeRaces", &P::txt_HomeRaces)
      .Bind("txt_AwayNickName", &P::txt_AwayNickName)
      .Bind("txt_AwayGuildName", &P::txt_AwayGuildName)
      .Bind("txt_AwayRaces", &P::txt_AwayRaces)
      .Bind("txt_matchWait", &P::txt_matchWait)
      .Bind("txt_ElapseTimeInfo", &P::txt_ElapseTimeInfo)
      .Bind("img_HomeCharacter", &P::img_HomeCharacter)
      .Bind("img_HomeRacesSymbol", &P::img_HomeRacesSymbol)
      .Bind("img_AwayCharacter", &P::img_AwayCharacter)
      .Bind("img_AwayRacesSymbol", &P::img_AwayRacesSymbol)
      .Bind("Btn_MatchCancel", &P::Btn_MatchCancel)
      .Bind("Btn_Minimum", &P::Btn_Minimum)
      .Bind("Btn_Bottom", &P::Btn_Bottom, std::string("bottomHolder"));
}
