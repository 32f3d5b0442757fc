#pragma once
// The lobby's ways into a match. The matchmaking overlay (built with the relay client) plugs
// its operations in here when the program starts; without it, the match-loading request goes
// straight to the scene of that match, so training and the tutorial still start.
#include <functional>
#include <string>

#include "client/framework/stubs/lobby_matching_presenter.h"

struct LobbyMatchStart {
  static inline std::function<bool()> isAnimProgress;
  static inline std::function<void(InGameLoading kind, bool isFullLoad)> loadingStart;
  static inline std::function<void()> showMatchingUI;
  static inline std::function<void()> initOverlay;

  static bool IsAnimProgress() { return isAnimProgress && isAnimProgress(); }
  static void LoadingStart(InGameLoading kind, bool isFullLoad);
  static void ShowMatchingUI();
  static void Init() {
    if (initOverlay) initOverlay();
  }
  // The scene a match-loading request of this kind loads.
  static std::string SceneOf(InGameLoading kind);
};
