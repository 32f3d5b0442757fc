/*
 * Ties a menu scene's managers to the life of its start-up component and, for the intro scene,
 * opens the first page.
 */
#include "client/framework/scene_init_manager.h"

#include "client/framework/UI/flow_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"

void SceneInitManager::Awake() {
  // The managers are attached first so that an Init override can already use them.
  FacadeManager::ActiveObjects(Owner());
  Init();
}

void SceneInitManager::Start() { Load().Forget(); }

void SceneInitManager::OnDestroy() { FacadeManager::DeActiveObjects(); }

void SceneIntro::Init() { DataFacade::Account().InitOption(); }

task::Task<> SceneIntro::Load() {
  engine::Weak<SceneIntro> self(this);
  co_await SceneInitManager::Load();
  // The scene may have been destroyed during the wait, so the component and the page flow are both
  // tested before use.
  if (!self.Alive() || !FacadeManager::Flow) co_return;
  const std::string& id = DataFacade::Account().loginData().Id;
  // Without a stored id the page opens with nothing, which the page flow does not keep.
  if (id.empty()) FacadeManager::Flow->Change(PopupStyle::Intro, PopupData{});
  else FacadeManager::Flow->Change(IntroPageArgs{id});
}
