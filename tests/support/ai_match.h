#pragma once
// A whole headless match between two computer players on the game's own content: the real
// board presenter of each side (the local side's one follows the run, the other only takes
// its player's actions), the real skill registry, the battle dialog double, and on each side
// either the training AI or a seeded random player, both acting through the presenters.
#include <cstdint>
#include <string>

#include "client/data/enums.h"
#include "tests/support/content_charts.h"

struct AIMatchSetup {
  enum class Player { AI, Random };
  int64_t runnerCharacter = 10100101, demonCharacter = 10200101;
  RacesType local = RacesType::Runner;  // the side whose board follows the run
  uint32_t seed = 1;
  Player runner = Player::AI, demon = Player::AI;
  double maxSeconds = 3600;  // match clock; a match still going then has not ended
  double frameSeconds = 1.0 / 60.0;
};

struct AIMatchResult {
  bool ended = false;
  RacesType winner = RacesType::None;
  double seconds = 0;
  int runnerPoints = 0, demonPoints = 0;
  int battlesRun = 0, battlesGivenUp = 0;
  int runs = 0;  // runs started on a lane
  std::string unfinished;  // what the match looked like when it did not end
};

AIMatchResult PlayAIMatch(const ContentCharts& charts, const AIMatchSetup& setup);
