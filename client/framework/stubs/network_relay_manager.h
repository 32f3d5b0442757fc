#pragma once
// Stand-in for the relay client until its own subsystem replaces it: the match flags and an
// Init that clears them, which start-up and the backend-failure path rely on.
#include <string>

#include "platform/engine/component.h"

enum class StateMatchType { None = 0 };

class NetworkRelayManager : public engine::Component {
 public:
  const char* TypeName() const override { return "NetworkRelayManager"; }

  void Init() {
    matchState = StateMatchType::None;
    errorText.clear();
    IsTraining = IsGameEnd = IsSolo = IsAIAutoMatch = IsMatching = false;
    ++initCount;
  }

  bool IsMatching = false;
  bool IsTraining = false;
  bool IsAIAutoMatch = false;
  bool IsSolo = false;
  bool IsGameEnd = false;
  StateMatchType matchState = StateMatchType::None;
  std::string errorText;
  int initCount = 0;
};
