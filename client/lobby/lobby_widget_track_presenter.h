#pragma once
// The widget wheel's presenter; here the start of a tutorial match, which the lobby's play
// check uses too.
#include "client/data/enums.h"

class LobbyWidgetTrackPresenter {
 public:
  // Selects the race's first character, hands it the tutorial theme's cards and, unless
  // justReady, starts the tutorial's match loading.
  static void StartTutorial(RacesType race, bool justReady);
};
