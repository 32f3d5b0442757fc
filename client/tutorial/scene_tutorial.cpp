#include "client/tutorial/scene_tutorial.h"

#include "client/data/debugb.h"
#include "client/framework/assets/object_pool.h"
#include "client/match/flow/local_rpc_view.h"
#include "client/match/flow/scene_ingame.h"
#include "client/tutorial/tutorial_components.h"
#include "client/tutorial/tutorial_presenter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/templates/resources.h"

SceneTutorial::SceneTutorial() = default;
SceneTutorial::~SceneTutorial() = default;

TutorialPresenter* SceneTutorial::Presenter() const { return presenter_.Get(); }

void SceneTutorial::Awake() {
  // The board's servers and firewalls come from the match's object pool, as in a match: without
  // one no Demon object reached the board, and an action on one was dropped as off the board.
  if (!ObjectPool::instance.Get()) engine::GameObject::Create("ObjectPool", Owner())->AddComponent<ObjectPool>();
  // At the top of the scene, as the match scene does: under a plain object the match root's
  // canvases would be laid out from that object's point, half a screen off.
  engine::GameObject* root = engine::Resources::Instantiate(SceneIngame::kMatchRoot);
  if (!root) {
    Debugb::Error(std::string("[tutorial] the match root ") + SceneIngame::kMatchRoot + " is missing");
    return;
  }
  // The view is set before the presenter's first frame, when its start looks for it.
  localView_ = std::make_unique<LocalRpcView>();
  TutorialPresenter* presenter = root->AddComponent<TutorialPresenter>();
  presenter_ = presenter;
  localView_->SetParent(presenter);
  presenter->relayView = localView_.get();
}

void RegisterTutorial() {
  RegisterTutorialComponents();
  engine::SceneManager::Get().Register("SceneTutorial", [] {
    engine::GameObject::Create("SceneTutorial")->AddComponent<SceneTutorial>();
  });
}
