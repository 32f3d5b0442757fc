#pragma once
// The HUD's part of a firewall battle, headless, over the real battle controller: the
// controller is set up when the battle begins (the creature and its matching device) and
// forgotten when the run moves on, and its decision is applied as the HUD applies it: a run
// pays the total and sends the break with the subroutines left to fire; giving up lets all
// of them fire. The Runner's player answers the controller itself.
#include "client/match/battle/battle_controller.h"

class SkylatchMain;

class BattleHudDouble {
 public:
  explicit BattleHudDouble(SkylatchMain& main);
  void OnBattleStart();
  void OnBattleEnd();
  BattleController& Dialog() { return controller_; }

  int runs = 0, giveUps = 0;

 private:
  void OnDecision(bool run);

  SkylatchMain& main_;
  BattleController controller_;
};
