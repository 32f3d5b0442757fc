// The menu scene switch of Const.
#include "client/framework/const_scene.h"

#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/facade_manager.h"
#include "client/framework/sound_manager.h"
#include "platform/engine/scene_manager.h"

void Const::LoadScene(std::string_view sceneName) {
  // Sound is tested because it is empty until FacadeManager::GlobalObjects attaches it; the cache
  // reset and the scene load run either way.
  if (FacadeManager::Sound) FacadeManager::Sound->Clear();
  GResourceManager::ResetCache();
  engine::SceneManager::Get().LoadScene(std::string(sceneName));
}
