/*
 * Starts matchmaking and scene loading for the lobby. Apart from SceneOf, each method first tries
 * its replaceable callback, then the matching overlay; what happens with neither differs from
 * method to method.
 */
#include "client/lobby/lobby_match_start.h"

#include "client/data/debugb.h"
#include "client/matching/lobby_matching_presenter.h"
#include "platform/engine/scene_manager.h"

// Kinds other than training and tutorial load the normal match scene.
std::string LobbyMatchStart::SceneOf(InGameLoading kind) {
  switch (kind) {
    case InGameLoading::Training: return "SceneTraining";
    case InGameLoading::Tutorial: return "SceneTutorial";
    default: return "SceneIngame";
  }
}

// With neither callback nor overlay, no animation counts as running.
bool LobbyMatchStart::IsAnimProgress() {
  if (isAnimProgress) return isAnimProgress();
  LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::instance.Get();
  return overlay && overlay->isAnimProgress;
}

void LobbyMatchStart::LoadingStart(InGameLoading kind, bool isFullLoad) {
  if (loadingStart) return loadingStart(kind, isFullLoad);
  if (LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::instance.Get())
    return overlay->LoadingStart(kind, isFullLoad);
  // Without an overlay the scene is loaded directly, and the loading state is set before that load
  // is requested.
  InGameLoadingState::SetLoadingState(kind);
  engine::SceneManager::Get().LoadScene(SceneOf(kind));
}

void LobbyMatchStart::ShowMatchingUI() {
  if (showMatchingUI) return showMatchingUI();
  if (LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::instance.Get()) return overlay->ShowMatchingUI();
  Debugb::Warn("[Lobby] no matchmaking overlay: search not started");
}

void LobbyMatchStart::Init() {
  if (initOverlay) return initOverlay();
  // Every lobby entry starts the overlay afresh: a match leaves it with its player panels
  // closed over the screen (the return animation) and its last search's state.
  if (LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::instance.Get()) return overlay->Init();
  // Reached only when no overlay exists yet; a failed creation is passed over.
  if (LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::Create()) overlay->Init();
}
