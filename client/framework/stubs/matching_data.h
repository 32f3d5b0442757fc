#pragma once
// The current match's opponent, held by the data facade for the whole process. The relay
// subsystem fills it from the opponent's init packet (or the training set-up).
#include "client/data/records.h"

class MatchingData {
 public:
  MatchingData() = default;
  CharacterData otherCharacter;
};
