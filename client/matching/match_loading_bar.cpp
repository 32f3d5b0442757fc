// The match-loading bar of the overlay: every way into a match passes through it. It is
// started with the kind of match (and starts the training and tutorial scenes itself), then
// follows the loading step the match scene advances, and hides when the match starts.
#include <cmath>

#include "client/framework/const_scene.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/matching/overlay_parts.h"
#include "client/net/relay/network_relay_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/rx/watch.h"
#include "platform/tween/stream.h"

using matching_ui::SetActive;
using matching_ui::Str;
using tween::Curve;

// Tied to the process and not to an overlay, so the stream does not end with any one presenter. A
// subscriber has to drop its own subscription, as Init does with loadingSub_.
rx::Observable<InGameLoading> LobbyMatchingPresenter::ObserveIngameLoadingState() {
  return rx::Watch(engine::Lifetime::Process(), [] { return InGameLoadingState::LoadingState().Value(); });
}

std::string LobbyMatchingPresenter::StepTitle(InGameLoading step) {
  if (!StepDescription(step)) return {};
  // step / 16 as a percentage, halves to the even neighbour.
  const double percent = static_cast<int>(step) * 0.0625 * 100.0;
  // Step 2 is 12.5 and shows "12 %", step 6 is 37.5 and shows "38 %".
  return std::to_string(static_cast<int>(std::nearbyint(percent))) + " %";
}

// Returns a text id that ShowStep looks up through Str. A null result means the step has no text
// of its own, so the title and description already on the bar stay in place.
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
  // Progress is counted in sixteenths, the same scale StepTitle uses, so bar and percentage agree:
  // step 8 is half the bar and "50 %".
  loadingBarView->SetProgress(static_cast<float>(step), 16.0f);
  if (const char* desc = StepDescription(step)) loadingBarView->SetText(StepTitle(step), Str(desc));
}

void LobbyMatchingPresenter::LoadingStart(InGameLoading loadingLocation, bool isFullLoad) {
  // While this is set, the training fallback in ArmFallback does not start another match.
  isLoading = true;
  // A fade in HideLoadingView ends with the group at alpha 0, so without this the next loading
  // would stay invisible.
  if (loadingGroup) loadingGroup->SetAlpha(1);
  // Drops the last step of an earlier loading, so that the bar does not pick up where that one
  // ended.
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
    // No scene is loaded for this kind; MatchingSuccessAsync does that itself right after this
    // call.
    case InGameLoading::NormalMatch: loadingBarView->SetText("0 %", Str("LOADING_GAME_MATCHING")); break;
    default: break;
  }
}

// isLoading ends at once, even when the bar is still fading for 0.3 s. Without a fade, or without
// a group to fade, the bar is hidden immediately.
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
    // The views are switched off only when the fade completes, since hiding them earlier would cut
    // it short.
    if (self) hide(self.Get());
  }));
}
