#pragma once
// The start-up component of "SceneMain": empties the kept asset cache, then opens the lobby
// page and brings up the matchmaking overlay.
#include "client/framework/scene_init_manager.h"

class SceneLobby : public SceneInitManager {
 public:
  const char* TypeName() const override { return "SceneLobby"; }
  void Init() override;
  task::Task<> Load() override;
};

// Registers "SceneMain" and the lobby's components; called once after RegisterScenes.
void RegisterLobby();
