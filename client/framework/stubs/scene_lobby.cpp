/*
 * Empties the asset cache on Init and opens the lobby after the base load; the weak handle covers
 * the component being destroyed during that wait.
 */
#include "client/framework/stubs/scene_lobby.h"

#include "client/framework/UI/flow_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"

void SceneLobby::Init() { GResourceManager::ClearSelfCache(); }

task::Task<> SceneLobby::Load() {
  engine::Weak<SceneLobby> self(this);
  co_await SceneInitManager::Load();
  if (!self.Alive() || !FacadeManager::Flow) co_return;
  FacadeManager::Flow->Change(PopupStyle::Lobby, PopupData{});
}
