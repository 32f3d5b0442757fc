#pragma once
// The HUD's reactions to win points: the core sound, the top bar's score, the core flight
// from the lane's server while the Runner keeps accessing, then the match end check and the
// core notice. The end check runs only from here, so win points decide a match through it.
#include "platform/engine/lifetime.h"

class CoreNoticePresenter;
class EaseCreditComponent;
class HudScoreLink;
class MatchViewLink;
class PlayerData;
class SkylatchMain;

class WinPointReactions {
 public:
  struct Links {
    SkylatchMain* mainGame = nullptr;
    MatchViewLink* match = nullptr;
    HudScoreLink* hud = nullptr;
    CoreNoticePresenter* coreNotice = nullptr;
    EaseCreditComponent* easeCore = nullptr;  // optional: no flight without it
  };

  // Watches both sides' win points once per frame for `owner`'s life (from StartGame).
  void Start(const Links& links, engine::Lifetime owner);
  void OnHomeWinPoint(int value);
  void OnAwayWinPoint(int value);
  // The end check, then the notice (only for a gain).
  void CoreAnimationPlay(const PlayerData& playerData);

 private:
  void FollowUp(const PlayerData& data);
  Links links_;
};
