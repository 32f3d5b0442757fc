#pragma once
// The lobby's ways into a match, through the matchmaking overlay of the relay client. Each
// operation may be replaced (tests, other front ends); without an overlay, a match-loading
// request goes straight to the scene of that match, so training and the tutorial still start.
#include <functional>
#include <string>

#include "client/framework/ingame_loading.h"

struct LobbyMatchStart {
  static inline std::function<bool()> isAnimProgress;
  static inline std::function<void(InGameLoading kind, bool isFullLoad)> loadingStart;
  static inline std::function<void()> showMatchingUI;
  static inline std::function<void()> initOverlay;

  static bool IsAnimProgress();
  static void LoadingStart(InGameLoading kind, bool isFullLoad);
  static void ShowMatchingUI();
  // Brings up the overlay (once per process: it survives scene loads).
  static void Init();
  // The scene a match-loading request of this kind loads.
  static std::string SceneOf(InGameLoading kind);
};
