#pragma once
// The start-up component of "SceneMain" as far as the framework needs it until the lobby
// subsystem builds it: Init empties the kept asset cache, Load opens the Lobby page.
#include "client/framework/scene_init_manager.h"

class SceneLobby : public SceneInitManager {
 public:
  const char* TypeName() const override { return "SceneLobby"; }
  void Init() override;
  task::Task<> Load() override;
};
