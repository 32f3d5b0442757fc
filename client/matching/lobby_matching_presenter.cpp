/*
 * Runs the matchmaking overlay as a chain of coroutines over one set of panels. ShowMatchingUI
 * opens the panels, watches the relay's state, asks it for a match and arms the training fallback;
 * the watch or the fallback leads to MatchingSuccess, which moves on to the match scene or returns
 * to searching. Timers and the state watch live in disposables_ and slides in tweens_, so a search
 * can be dropped without stopping a slide. isAnimProgress marks a running slide and makes the
 * buttons wait. Coroutines check a weak self after a wait before touching members, because the
 * overlay may be gone by then.
 */
#include "client/matching/lobby_matching_presenter.h"

#include <cstdio>

#include "client/data/meta_data_manager.h"
#include "client/framework/const_scene.h"
#include "client/framework/data_facade.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/matching/overlay_parts.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/relay/network_relay_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/transform.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

using engine::Vec3;
using matching_ui::SetActive;
using matching_ui::Str;
using tween::Curve;

LobbyMatchingPresenter* LobbyMatchingPresenter::Create() {
  // instance is weak, so once the overlay has been destroyed this test fails and a new one is
  // built.
  if (instance) return instance.Get();
  RegisterType();
  engine::GameObject* o = engine::Resources::Instantiate(kTemplate);
  if (!o) {
    Debugb::LogWarning("[net] the matchmaking overlay template is missing");
    return nullptr;
  }
  return o->GetComponent<LobbyMatchingPresenter>();
}

// Records the template's layout before anything moves, since the later slides and resets all
// return to these positions. A duplicate overlay leaves at the top, before it can replace instance
// or the facade's link.
void LobbyMatchingPresenter::Awake() {
  if (instance && instance.Get() != this) {
    // Only the first overlay of the process lives on.
    engine::GameObject::Destroy(Owner());
    return;
  }
  instance = this;
  FacadeManager::Matching = this;
  Owner()->SetSurvivesSceneLoad(true);
  // Objects the template did not bind are left out, so the loops over restPositions_ handle just
  // what was there at this point.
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
    // With an overlay height of 1920 and a bar of 200, standby is y 1920 and the minimised
    // position is y 1720, which is lower by exactly the bar's height.
    viewUpStandbyPos_ = {windowCentre_.x, height, windowCentre_.z};
    viewUpPos_ = {windowCentre_.x, height - bar, windowCentre_.z};
  }
  if (loadingBarView) {
    originLoadingPos_ = loadingBarView->Owner()->GetTransform().LocalPosition();
    BottomLoadingPos_ = originLoadingPos_;
    // The offset is taken from the vertical middle: a height of 1920 gives -960 + 120 = -840.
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
  // A duplicate destroyed by Awake also comes through here, so both links are reset only when they
  // point at this object; otherwise it would unhook the overlay that lives on.
  if (instance.Get() == this) instance.Reset();
  if (FacadeManager::Matching.Get() == this) FacadeManager::Matching.Reset();
}

// Returns the overlay to its idle state and can be called repeatedly: the old search and the old
// loading subscription are dropped before new ones are made. The flags are cleared before
// InitAsync starts, because Open sets isAnimProgress again for its own slide.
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
  InitAsync().Forget();
}

task::Task<> LobbyMatchingPresenter::InitAsync() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  // Back from a match the panels still meet in the middle: they slide apart first.
  if (homeHolder && homeHolder->ActiveSelf()) {
    co_await Open();
    if (!self) co_return;
  } else {
    // Back where the template put them, so the next search slides them in again.
    tweens_.Clear();
    SetActive(tf_VSHolder, false);
    SetActive(bottomHolder, false);
    for (const auto& [o, rest] : restPositions_)
      if (o) o->GetTransform().SetLocalPosition(rest);
    if (window) window->GetTransform().SetLocalPosition(windowCentre_);
  }
  // The relay is reset last, so when the panels have to slide apart it is disconnected about a
  // second after Init was called.
  if (auto* relay = NetworkRelayManager::Instance()) {
    relay->Disconnect();
    relay->Init();
  }
}

// Reuses CloseAnim for the slide. CloseAnim finishes by showing the bottom strip, which is why the
// strip is switched off again afterwards. Running slides are cleared first so that they cannot
// pull the panels or the window elsewhere.
task::Task<> LobbyMatchingPresenter::Open() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  // The lobby's play button waits for it, as for every other slide of the overlay.
  isAnimProgress = true;
  tweens_.Clear();
  if (window) window->GetTransform().SetLocalPosition(windowCentre_);
  co_await CloseAnim(1.0f);
  if (!self) co_return;
  SetActive(bottomHolder, false);  // no search is running
  isAnimProgress = false;
}

void LobbyMatchingPresenter::ShowMatchingUI() { ShowMatchingUIAsync().Forget(); }

task::Task<> LobbyMatchingPresenter::ShowMatchingUIAsync() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  // A second call during a search starts nothing new; it only brings a minimised window back.
  if (IsTryMatching) {
    co_await SetMinimum(false);
    co_return;
  }
  // Both flags are set before the first wait: IsTryMatching sends a repeated call into the branch
  // above, and isAnimProgress makes CancelMatching ignore clicks until the panels are open.
  IsTryMatching = true;
  isAnimProgress = true;
  co_await SetMatchUIShow(true);
  if (!self) co_return;
  isAnimProgress = false;
  // The watch is in place before the relay is asked, so the state changes caused by the request
  // are followed from the start.
  MatchCheck();
  StartMatching(0);
  ArmFallback();
}

// Gives the search a time limit. The timer belongs to disposables_, so DisposeSearch stops it, and
// its callback still checks the flags because a cancel or a match may have come first. Without a
// loaded config the wait is 0 seconds.
void LobbyMatchingPresenter::ArmFallback() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  // Read now: the chart may change between searches.
  const double wait = FacadeManager::Meta && FacadeManager::Meta->Config ? FacadeManager::Meta->Config->GetInt("AUTO_MATCHING_AI_TIMER") : 0;
  disposables_.Add(rx::Timer(wait, this).Subscribe([self](const int64_t&) {
    LobbyMatchingPresenter* p = self.Get();
    if (!p || !p->IsTryMatching || p->isMatchSuccess || p->isLoading) return;
    // A training match started from the lobby is running: the search keeps going behind it.
    if (auto* relay = NetworkRelayManager::Instance(); relay && relay->IsTraining) return;
    p->MatchingSuccess(true);
  }).AddTo(this));
}

// Asks the relay for a match, at once for zero or a negative wait and otherwise after a timer that
// DisposeSearch can stop; 1000 ms becomes 1.0 s. The account is read inside the lambda, so a
// delayed start uses the character selected when the timer fires.
void LobbyMatchingPresenter::StartMatching(int waitTimeMs) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  auto start = [self] {
    LobbyMatchingPresenter* p = self.Get();
    if (!p) return;
    AccountData& account = DataFacade::Account();
    // This copy is what MatchingSuccessAsync writes back to the account, so a character or deck
    // changed in the lobby during the search does not alter the match.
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

// Turns relay states into steps of the search: WaitPlayer asks again after one second, and
// SuccessMatching goes on to the versus screen unless a match was already accepted. If the relay
// object disappears, the watch reads None and neither branch runs.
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
  // Cleared before the closing slide, so a fallback timer that fires during the slide finds no
  // search and does nothing.
  IsTryMatching = false;
  isAnimProgress = true;
  auto* relay = NetworkRelayManager::Instance();
  if (relay) relay->IsMatching = false;
  if (isMatchSuccess) {
    isAnimProgress = false;
    co_return;
  }
  if (relay) relay->CancelMatching();
  // The search's timers are disposed only after the 0.5 s slide, inside SetMatchUIShow.
  co_await SetMatchUIShow(false);
  if (self) isAnimProgress = false;
}

void LobbyMatchingPresenter::MatchingSuccess(bool isAutoMatchAI) { MatchingSuccessAsync(isAutoMatchAI).Forget(); }

// Takes both outcomes of a search through the same versus screen. For a real opponent it then
// confirms that the match still exists; the training fallback needs no such check, as it has
// already left the relay.
task::Task<> LobbyMatchingPresenter::MatchingSuccessAsync(bool isAutoMatchAI) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  AccountData& account = DataFacade::Account();
  // With num 0 the recorded character is not applied and the account keeps its current one.
  if (matchingCharacterData.num != 0) {
    account.SelectCharacter(matchingCharacterData);
    account.character.SetMatchingCard(matchingCardDecks);
  }
  if (NetworkAnalytics* analytics = FacadeManager::NetAnalytics.Get()) {
    analytics->LogEvent("MatchingCharacter", "racesType",
                        std::string(matchingCharacterData.races == RacesType::Demon ? "Demon" : "Runner"));
    analytics->LogEvent("EquipCard", NetworkAnalytics::EquipCardParameters(matchingCardDecks));
  }
  auto* relay = NetworkRelayManager::Instance();
  if (relay) {
    // The fallback sets IsAIAutoMatch and a real match sets IsMatching, never both. GameStart
    // accepts either one as the sign that the match came from a search.
    relay->IsTraining = relay->IsAIAutoMatch = isAutoMatchAI;
    relay->IsMatching = !isAutoMatchAI;
    relay->IsSolo = false;
  }
  // The search flag drops before the versus screen is awaited, so the fallback's callback refuses
  // to run a second success. isMatchSuccess stays false for a training opponent.
  IsTryMatching = false;
  isMatchSuccess = !isAutoMatchAI;
  if (isAutoMatchAI && relay) {
    relay->CancelMatching();
    relay->Disconnect();
  }
  co_await ShowMatchSuccessUI(isAutoMatchAI);
  if (!self) co_return;
  // Fetched again because the relay may have been replaced or removed while the versus screen was
  // showing.
  relay = NetworkRelayManager::Instance();
  if (!isAutoMatchAI && !IsMatchGoingOn(relay)) {
    // The opponent left before the match loaded: back to searching. The success screen let go
    // of the search's state watch and its training fallback; both start again with it.
    HideLoadingView(false);
    isMatchSuccess = false;
    IsTryMatching = true;
    if (relay) relay->IsMatching = false;
    isAnimProgress = true;
    co_await SetMatchUIShow(true);
    if (!self) co_return;
    isAnimProgress = false;
    MatchCheck();
    // The relay searches again by itself from a room the opponent left; only a relay that has
    // signed out needs asking.
    if (relay && relay->State() == StateMatchType::None) StartMatching(0);
    ArmFallback();
    co_return;
  }
  // Already in the match scene (the master loaded it): its loading has begun without us.
  if (!isAutoMatchAI && relay->State() != StateMatchType::SuccessMatching) co_return;
  // The bar starts before the scene is loaded, because LoadingStart resets the loading step to
  // None and would wipe out progress the new scene had already reported.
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

// Opening fills both sides and starts the text timers before the slide, so the texts already run
// while the panels move. Closing slides first and then drops the search. Either way the elapsed
// time restarts at 0.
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

// Starts two timers that end with the search: one animates the waiting text every 0.2 s, the other
// counts the seconds shown in the bottom strip.
void LobbyMatchingPresenter::StartTextAnimations() {
  engine::Weak<LobbyMatchingPresenter> self(this);
  static const char* kDots[] = {".", "..", "..."};
  disposables_.Add(rx::Interval(0.2, this).Subscribe([self](const int64_t&) {
    LobbyMatchingPresenter* p = self.Get();
    if (!p || !p->txt_matchWait) return;
    std::string suffix = ".";
    // The counter runs 0, 1, 2 for one, two and three dots; at 3 it shows one dot and resets, so a
    // cycle lasts four ticks, or 0.8 s.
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
    // 65 seconds gives "1:05 " and 3600 gives "60:00 ", as minutes do not roll over into hours.
    std::snprintf(time, sizeof time, "%d:%02d ", p->elapsetime / 60, p->elapsetime % 60);
    p->txt_ElapseTimeInfo->SetText(time + Str("TRY_MATCHING"));
  }).AddTo(this));
}

// Opens in two stages, 0.5 s for the panels and the two VS halves, then 0.45 s for the contents.
// The opponent's name holder and picture stay hidden, since nobody has been found yet; only the
// race label appears on that side.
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
  // These keep their own height and slide only to x 0 and z 0, unlike the panels above, which go
  // to the origin on all three axes.
  for (engine::GameObject* o : {homeNickInfoHolder.Get(), img_HomeCharacter ? img_HomeCharacter->Owner() : nullptr})
    if (o) Move(o, {0, o->GetTransform().LocalPosition().y, 0}, 0.45f, Curve::OutQuint);
  for (auto* t : {&txt_HomeRaces, &txt_AwayRaces})
    if (*t) Move((*t)->Owner(), {0, (*t)->Owner()->GetTransform().LocalPosition().y, 0}, 0.45f, Curve::OutQuint);
  co_await task::Delay(0.45, self);
}

// Slides the two panels and the VS halves back to their recorded places, then hides them. It
// always ends by showing the bottom strip, so Open and GameStart switch the strip off afterwards.
task::Task<> LobbyMatchingPresenter::CloseAnim(float seconds) {
  engine::Weak<LobbyMatchingPresenter> self(this);
  SetActive(tf_VS, false);
  for (const auto& [o, rest] : restPositions_)
    if (o && (o == homeHolder || o == awayHolder || o == tf_VSTop || o == tf_VSBottom))
      Move(o.Get(), rest, seconds, o == homeHolder || o == awayHolder ? Curve::OutCubic : Curve::OutQuint);
  co_await task::Delay(seconds, self);
  if (!self) co_return;
  // Puts the names, pictures and race labels back as well, which were not part of the slide, and
  // sets the four sliding objects to their exact rest positions. The next OpenAnim relies on this
  // as its starting layout.
  for (const auto& [o, rest] : restPositions_)
    if (o) o->GetTransform().SetLocalPosition(rest);
  SetActive(tf_VSHolder, false);
  SetActive(homeHolder, false);
  SetActive(awayHolder, false);
  SetActive(bottomHolder, true);
}

// Swaps the buttons and the strip at once, while the window takes 0.5 s to follow. The search
// itself is untouched, so the elapsed time keeps counting while minimised.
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
  // A click that asks for the current state is dropped too, so the slide is not replayed and the
  // buttons are not blocked for nothing.
  if (isMatchSuccess || isMinimum == isMinimumState || isAnimProgress) return;
  SetMinimum(isMinimum).Forget();
}

// Clears the overlay away when a match begins. A match that came from a search closes with a 1.5 s
// slide and ends the search; any other match hides the panels at once and leaves a running search
// alone.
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
      // Works on a copy, so the stored standby position stays as it was; a standby height of 1920
      // becomes 2112.
      Vec3 up = viewUpStandbyPos_;
      up.y *= 1.1f;
      Move(window.Get(), up, 0.5f, Curve::OutCubic);
    }
    hidePanels();
    return;
  }
  // The lambda captures nothing and takes its state as parameters. Parameters are kept in the
  // coroutine's frame, while captures would live in the temporary lambda object, which is
  // destroyed at the end of this statement although the coroutine still waits.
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

// Brings the panels together over the finished match and leaves them active. InitAsync reads that
// as the sign to slide them apart in the next scene.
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

// The container is emptied rather than replaced, and the next search adds its timers to the same
// one.
void LobbyMatchingPresenter::DisposeSearch() { disposables_.Clear(); }

// The start position is read once at the call, so a slide begun midway carries on from where the
// object stands. Going from y 400 to 0, an eased progress of 0.75 puts it at y 100. The tween is
// kept in tweens_, where Init and Open can clear it.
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
    // An eased value above 1 goes past the target: from 1 to 2, a value of 1.1 gives a scale of
    // 2.1.
    if (target) target->GetTransform().SetLocalScale(from + (to - from) * tween::Evaluate(curve, p));
  }));
}

void LobbyMatchingPresenter::RegisterType() {
  using P = LobbyMatchingPresenter;
  static bool done = false;
  if (done) return;
  done = true;
  // The strings are binding names of their own, so renaming a member leaves its binding name
  // unchanged.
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
