#pragma once
// What a hand needs of its SP and credit bar (the HUD's bar, built above the board). The
// bar is a component in the hand's template; each hand binds it to its own side at Init.
#include "client/data/enums.h"

class SkylatchMain;

class HandAssetBarLink {
 public:
  virtual ~HandAssetBarLink() = default;
  // Follows `type`'s player data in `mainGame` for the rest of the match.
  virtual void Init(RacesType type, SkylatchMain* mainGame) = 0;
};
