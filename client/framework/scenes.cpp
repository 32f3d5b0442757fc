#include "client/framework/scenes.h"

#include "client/framework/UI/framework_components.h"
#include "client/framework/scene_init_manager.h"
#include "client/framework/stubs/scene_lobby.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

void RegisterScenes() {
  RegisterFrameworkComponents();
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("SceneIntro", [] { engine::GameObject::Create("SceneIntro")->AddComponent<SceneIntro>(); });
  scenes.Register("SceneMain", [] { engine::GameObject::Create("SceneMain")->AddComponent<SceneLobby>(); });
  for (const char* name : {"SceneOpening", "SceneIngame", "SceneTraining", "SceneTutorial"})
    scenes.Register(name, [name] { engine::GameObject::Create(name); });
}
