#include "client/tutorial/install.h"

#include "client/framework/facade_manager.h"
#include "client/tutorial/tutorial_data_manager.h"

void InstallTutorialManager() {
  FacadeManager::attachTutorial = [](engine::GameObject* root) {
    FacadeManager::Tuto = FacadeManager::AttachToObject<TutorialDataManager>(root);
    FacadeManager::Tuto->Init();
  };
}
