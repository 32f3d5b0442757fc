/*
 * Fills the scene manager with a builder for each scene name; a builder creates the scene's root
 * object when it is run, not at registration.
 */
#include "client/framework/scenes.h"

#include "client/framework/UI/framework_components.h"
#include "client/framework/scene_init_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

void RegisterScenes() {
  RegisterFrameworkComponents();
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("SceneIntro", [] { engine::GameObject::Create("SceneIntro")->AddComponent<SceneIntro>(); });
  // The lobby registers its own "SceneMain" (RegisterLobby); until then it is an empty scene.
  if (!scenes.IsRegistered("SceneMain")) scenes.Register("SceneMain", [] { engine::GameObject::Create("SceneMain"); });
  // The lambda copies the pointer, not the text, which is fine because string literals last for
  // the whole program.
  for (const char* name : {"SceneOpening", "SceneIngame", "SceneTraining", "SceneTutorial"})
    scenes.Register(name, [name] { engine::GameObject::Create(name); });
}
