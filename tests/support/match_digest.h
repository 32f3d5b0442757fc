#pragma once
// A short text over the rules model's state that only the match's packets change (run state,
// win points, the board's units and the Runner's slots; not SP or credit, which the clocks
// also move), so two clients that applied the same packets print the same digest.
#include <string>

class SkylatchMain;

std::string MatchDigest(SkylatchMain& main);
