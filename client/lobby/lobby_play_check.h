#pragma once
// The checks a Play or Training press runs before a match, in order; the first that fails
// names the toast, and the tutorial-first rule turns the press into the tutorial.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/data/enums.h"

class CardData;

struct PlayCheckInput {
  bool overlayAnimating = false;
  UsedState characterState = UsedState::None;
  bool characterBought = false;
  RacesType race = RacesType::None;
  std::vector<int64_t> battleDeck;
  bool autoTutorial = false;        // config AUTO_TUTORIAL_ALLOW is 1
  bool tutorialDoneForRace = false;  // the user record's flag of the race
};

enum class PlayDecision { Ignore, Refuse, Tutorial, Start };

struct PlayCheckResult {
  PlayDecision decision = PlayDecision::Ignore;
  std::string toast;  // string-table id when refused
};

// The deck check alone: at least 8 cards; a Demon deck needs a Core card and at most 4 cards
// of the battle-event series. Returns the refusal's id, empty when the deck plays.
std::string CheckBattleDeck(const std::vector<int64_t>& deck, RacesType race,
                            const std::function<const CardData*(int64_t)>& cardOf);

PlayCheckResult CheckPlay(const PlayCheckInput& in, const std::function<const CardData*(int64_t)>& cardOf);
