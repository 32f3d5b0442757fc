#pragma once
// The matchmaking overlay, one for the process and kept across scene loads: it opens over the
// lobby with the player's panel and an unknown opponent while the relay search runs, counts the
// waiting time, minimises to a bottom bar and back, and cancels; a real opponent found, or the
// training fallback when none is found in time, shows the versus screen and starts the match.
// It also carries the match-loading bar every way into a match passes through.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/framework/ingame_loading.h"
#include "client/framework/matching_link.h"
#include "client/framework/UI/widgets/loading_bar_view.h"
#include "client/data/records.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/task/task.h"
#include "platform/tween/curves.h"

class NetworkRelayManager;

class LobbyMatchingPresenter : public MatchingLink {
 public:
  static constexpr const char* kTemplate = "UI/LobbyMatching";
  static constexpr const char* matchingSuccess = "matching_success";
  static constexpr const char* kGuildLine = "길드이름아무렇게나";
  static constexpr const char* kRunnerSymbol = "UI/Matching/symbol_runner.png";
  static constexpr const char* kDemonSymbol = "UI/Matching/symbol_demon.png";

  const char* TypeName() const override { return "LobbyMatchingPresenter"; }
  static inline engine::Weak<LobbyMatchingPresenter> instance;
  // Makes the overlay from its template once (a second call returns the first), registering
  // its component type first.
  static LobbyMatchingPresenter* Create();
  // Lets templates create the overlay (once per process).
  static void RegisterType();

  // ---- the loading bar ----
  static void SetLoadingState(InGameLoading step) { InGameLoadingState::SetLoadingState(step); }
  // The step sampled once per frame: the current value at once, then each change.
  static rx::Observable<InGameLoading> ObserveIngameLoadingState();
  // The bar's title and description id for a step; empty for steps that change only the bar.
  static std::string StepTitle(InGameLoading step);
  static const char* StepDescription(InGameLoading step);
  void LoadingStart(InGameLoading loadingLocation, bool isFullLoad);
  void HideLoadingView(bool execFadeOut) override;

  // ---- matchmaking ----
  void Init();
  void ShowMatchingUI();
  void CancelMatching();
  void MatchingSuccess(bool isAutoMatchAI);
  void StartMatching(int waitTimeMs);
  void OnClickMinimum(bool isMinimum);
  // Panels left open by the previous scene slide back to rest over 1 s.
  task::Task<> Open();
  void GameStart() override;
  task::Task<> GameEnd() override;
  // The training opponent's name: 3 to 8 letters, then half the time 2 to 4 digits.
  static std::string GenerateAIName(std::mt19937& random);
  // After the success screen: whether the match found is still on (loading or running counts).
  static bool IsMatchGoingOn(const NetworkRelayManager* relay);

  // Bound from the template.
  engine::Weak<engine::GameObject> loadingViewWindow, window, homeHolder, homeNickInfoHolder, awayHolder,
      awayNickInfoHolder, matchingHolder, tf_VSHolder, tf_VSTop, tf_VSBottom, tf_VS, bottomHolder;
  engine::Weak<LoadingBarView> loadingBarView;
  engine::Weak<engine::ui::CanvasGroup> loadingGroup;
  engine::Weak<engine::ui::Text> txt_HomeNickName, txt_HomeGuildName, txt_HomeRaces, txt_AwayNickName,
      txt_AwayGuildName, txt_AwayRaces, txt_matchWait, txt_ElapseTimeInfo;
  engine::Weak<engine::ui::Image> img_HomeCharacter, img_HomeRacesSymbol, img_AwayCharacter, img_AwayRacesSymbol;
  engine::Weak<engine::widgets::Button> Btn_MatchCancel, Btn_Minimum, Btn_Bottom;

  int32_t matchingCount = 0;
  int32_t elapsetime = 0;
  std::vector<int64_t> matchingCardDecks;
  CharacterData matchingCharacterData;
  // isMatchSuccess, IsTryMatching and isLoading come with the link.
  bool isMinimumState = false;
  bool isAnimProgress = false;
  // Searches started (tests).
  int searchCount = 0;
  std::mt19937 random{std::random_device{}()};

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  task::Task<> InitAsync();
  task::Task<> ShowMatchingUIAsync();
  task::Task<> CancelAsync();
  task::Task<> MatchingSuccessAsync(bool isAutoMatchAI);
  task::Task<> ShowMatchSuccessUI(bool isAutoMatchAI);
  task::Task<> SetMatchUIShow(bool isShow);
  task::Task<> SetMinimum(bool isMinimum);
  task::Task<> OpenAnim();
  task::Task<> CloseAnim(float seconds);
  void MatchCheck();
  // The training opponent after "AUTO_MATCHING_AI_TIMER" seconds unless a player is found.
  void ArmFallback();
  void FillHome();
  void SetAwayUnknown();
  void StartTextAnimations();
  void DisposeSearch();
  void ShowStep(InGameLoading step);
  void Move(engine::GameObject* o, engine::Vec3 to, float seconds, tween::Curve curve);
  void Scale(engine::GameObject* o, engine::Vec3 to, float seconds, tween::Curve curve);
  void SetPicture(engine::Weak<engine::ui::Image> image, const std::string& spriteName);
  static void ShowSide(const engine::Weak<engine::ui::Text>& label, const engine::Weak<engine::ui::Image>& symbol,
                       RacesType race, bool local);

  rx::CompositeDisposable disposables_;  // the current search: timers and the state watch
  rx::CompositeDisposable tweens_;
  rx::Disposable loadingSub_;
  std::vector<std::pair<engine::Weak<engine::GameObject>, engine::Vec3>> restPositions_;
  engine::Vec3 windowCentre_{}, viewUpPos_{}, viewUpStandbyPos_{};
  engine::Vec3 originLoadingPos_{}, BottomLoadingPos_{};
};
