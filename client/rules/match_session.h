#pragma once
// What kind of match this is and which side this client plays (the relay's room state).
#include "client/data/enums.h"

class MatchSession {
 public:
  virtual ~MatchSession() = default;
  virtual RacesType LocalRaces() const = 0;
  virtual bool IsTraining() const = 0;
  virtual bool IsSolo() const = 0;
  virtual bool IsMatching() const = 0;
  virtual bool IsAIAutoMatch() const = 0;
  // The match is over: the room stops taking the match's calls.
  virtual void SetGameEnd() = 0;
  virtual bool IsGameEnd() const = 0;
};
