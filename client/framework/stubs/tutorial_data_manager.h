#pragma once
// Stand-in for the tutorial data manager until its own subsystem replaces it; Init has no
// effect, as the real one's.
#include "platform/engine/component.h"

class TutorialDataManager : public engine::Component {
 public:
  const char* TypeName() const override { return "TutorialDataManager"; }
  void Init() {}
};
