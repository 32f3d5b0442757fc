/*
 * Brings the lobby up when its scene starts. Init clears the kept cache, then Load waits for the
 * base class's loading before it opens the lobby page and initialises the match start.
 */
#include "client/lobby/scene_lobby.h"

#include "client/framework/UI/flow_manager.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"
#include "client/lobby/lobby_components.h"
#include "client/lobby/lobby_match_start.h"
#include "client/tutorial/tutorial_components.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

void SceneLobby::Init() { GResourceManager::ClearSelfCache(); }

task::Task<> SceneLobby::Load() {
  engine::Weak<SceneLobby> self(this);
  co_await SceneInitManager::Load();
  // The component may be destroyed while the base load is awaited, so this is checked before going
  // on.
  if (!self.Alive() || !FacadeManager::Flow) co_return;
  FacadeManager::Flow->Change(PopupStyle::Lobby, PopupData{});
  LobbyMatchStart::Init();
}

void RegisterLobby() {
  // The component classes are process-wide; the scene table is emptied by a scene reset.
  static bool componentsDone = false;
  if (!componentsDone) {
    componentsDone = true;
    RegisterLobbyComponents();
    RegisterTutorialComponents();
  }
  engine::SceneManager::Get().Register("SceneMain", [] { engine::GameObject::Create("SceneMain")->AddComponent<SceneLobby>(); });
}
