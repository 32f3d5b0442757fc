#pragma once
// The harness's card set with skills on both sides (element, tool, food, run and event cards
// for the Runner; core, trap, treasure, creatures and event cards for the Demon), and the two
// whole-match drivers: a scripted match and a seeded random legal-move match.
#include <cstdint>

#include "tests/support/match_harness.h"

namespace skill_match {
void FillSkills(HarnessEnv& env);
// Plays the scripted match to game over; false when a step did not happen in time.
bool PlayScripted(MatchHarness& h);
struct Outcome {
  bool ended = false;
  RacesType winner = RacesType::None;
  double seconds = 0;
  int runs = 0;
};
// Random legal moves for both sides until game over (or the time runs out: not ended).
Outcome PlayRandom(MatchHarness& h, uint32_t seed, double maxSeconds);
}  // namespace skill_match
