#pragma once
// The current match's opponent, one for the process (held by the data facade): filled from the
// opponent's init packet, by the training set-up or by the tutorial; the rating scores come
// from matchmaking.
#include <cstdint>
#include <string>

#include "client/data/enums.h"
#include "client/data/records.h"

class MatchingData {
 public:
  RacesType influence = RacesType::None;  // never set
  CharacterData otherCharacter;
  std::string userNickname;  // as received; escape before it reaches rich text
  int32_t otherLevel = 0;
  int32_t otherRatingScore = 0;
  int32_t myRatingScore = 0;

  void SetMatching(const CharacterData& character, std::string nickname, int32_t level) {
    otherCharacter = character;
    userNickname = std::move(nickname);
    otherLevel = level;
  }
};
