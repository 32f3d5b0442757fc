#pragma once
// Starting a side's tutorial match from the lobby: the side's first character is selected,
// handed the tutorial theme's cards, and the tutorial scene's loading is requested.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/data/enums.h"

class CardMetaData;

struct TutorialStart {
  // The tutorial theme of a side: Tutorial_Ellie for the Runner, Tutorial_Rian otherwise.
  static ThemaType ThemeOf(RacesType race);
  // The level-0 theme cards of the side's tutorial theme in chart order. The tutorial's cards
  // are marked for the tutorial in the chart, not as defaults, so they stay out of the pools
  // and owned lists that read the default cards.
  static std::vector<int64_t> Deck(const CardMetaData& cards, RacesType race);
  // Selects the character and hands it the deck; unless justReady, asks `load` to start the
  // tutorial's full-screen match loading.
  static bool Start(RacesType race, bool justReady, const std::function<void()>& load);
};
