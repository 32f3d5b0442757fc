#include "client/match/flow/scene_ingame.h"

#include "client/data/debugb.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/facade_manager.h"
#include "client/match/flow/local_rpc_view.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/match/flow/training_presenter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/templates/resources.h"

namespace {
engine::Weak<SceneIngame>& CurrentScene() {
  static engine::Weak<SceneIngame> scene;
  return scene;
}
}  // namespace

SceneIngame::SceneIngame(bool training) : training_(training) {}
SceneIngame::~SceneIngame() = default;

SkylatchPresenter* SceneIngame::Presenter() const { return presenter_.Get(); }

SkylatchPresenter* SceneIngame::Current() {
  SceneIngame* scene = CurrentScene().Get();
  return scene ? scene->Presenter() : nullptr;
}

void SceneIngame::Awake() {
  CurrentScene() = this;
  // The scene's page flow and popup manager: the common dialogs (the give-up question) show here.
  FacadeManager::ActiveObjects(Owner());
  // The match's object pool (textures, sprites and preloaded board objects) lives with the scene.
  if (!ObjectPool::instance.Get()) engine::GameObject::Create("ObjectPool", Owner())->AddComponent<ObjectPool>();
  // At the top of the scene, so the match root's canvases take the whole screen.
  engine::GameObject* root = engine::Resources::Instantiate(kMatchRoot);
  if (!root) {
    Debugb::Error(std::string("[match] the match root ") + kMatchRoot + " is missing");
    return;
  }
  // The presenter's set-up runs as it is added, so its view is known before its first frame.
  SkylatchPresenter* presenter = training_ ? root->AddComponent<TrainingPresenter>() : root->AddComponent<SkylatchPresenter>();
  presenter_ = presenter;
  // The presenter owns its local view, so the view lives exactly as long as its receiver.
  if (training_) presenter->OwnView(std::make_unique<LocalRpcView>(presenter));
}

void SceneIngame::OnDestroy() { FacadeManager::DeActiveObjects(); }

void RegisterMatch() {
  RegisterMatchComponents();
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("SceneIngame", [] { engine::GameObject::Create("SceneIngame")->AddComponent<SceneIngame>(false); });
  scenes.Register("SceneTraining", [] { engine::GameObject::Create("SceneTraining")->AddComponent<SceneIngame>(true); });
}
