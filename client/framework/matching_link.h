#pragma once
// The matchmaking overlay as the match and the tutorial see it. The overlay lives in the
// matching library above them and installs itself as `FacadeManager::Matching` while it lives,
// so a match reads its flags and plays its start and return animations without depending on
// the screen; with no overlay (a match scene started on its own) there is nothing to play.
#include "platform/engine/component.h"
#include "platform/task/task.h"

class MatchingLink : public engine::Component {
 public:
  bool isMatchSuccess = false;  // a match against a player has been found
  bool IsTryMatching = false;   // matchmaking is still trying
  bool isLoading = false;       // the match-loading bar is up

  // Hides the loading bar, with a short fade when asked.
  virtual void HideLoadingView(bool execFadeOut) = 0;
  // The start animation, as the match begins.
  virtual void GameStart() = 0;
  // The return animation as the match ends: the player panels slide home.
  virtual task::Task<> GameEnd() = 0;
};
