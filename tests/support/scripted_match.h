#pragma once
// The scripted match the benchmark replays: the Demon builds lanes of a core behind an
// activated creature, the Runner equips Fire and runs them (one lane holds a Water creature,
// where the run fails) until the Runner reaches MAX_WIN_POINT and the result shows.
#include "tests/support/match_harness.h"

// Plays to the shown result; false when a step did not happen in time.
bool PlayScriptedMatch(MatchHarness& h);
