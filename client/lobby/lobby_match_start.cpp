#include "client/lobby/lobby_match_start.h"

#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"

std::string LobbyMatchStart::SceneOf(InGameLoading kind) {
  switch (kind) {
    case InGameLoading::Training: return "SceneTraining";
    case InGameLoading::Tutorial: return "SceneTutorial";
    default: return "SceneIngame";
  }
}

void LobbyMatchStart::LoadingStart(InGameLoading kind, bool isFullLoad) {
  if (loadingStart) return loadingStart(kind, isFullLoad);
  LobbyMatchingPresenter::SetLoadingState(kind);
  engine::SceneManager::Get().LoadScene(SceneOf(kind));
}

void LobbyMatchStart::ShowMatchingUI() {
  if (showMatchingUI) return showMatchingUI();
  slog::Warn("[Lobby] no matchmaking overlay: search not started");
}
