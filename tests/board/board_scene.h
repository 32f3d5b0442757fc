/*
 * Puts a match, its loaded field view and the local side's presenter together so that tests can
 * play cards and look at the board. The constructor does the loading in the order the parts depend
 * on each other, and leaves a hook that joins presenter, view, manager and hand when the match
 * starts. A test therefore builds the scene, checks that view is not null, calls Start, and only
 * then plays cards through h. Loading and play both move forward by stepping the same harness.
 */
#pragma once
// A headless match with a real board: the harness's rules model, the asset catalogue over
// content/, the object pool, a tower field view from its template and the local side's board
// presenter, with the match flow and the hand stood in for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/board/presenter/board_components.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/match/hud/match_view_components.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/templates/resources.h"
#include "platform/engine/ui/canvas.h"
#include "tests/board/board_doubles.h"
#include "tests/support/process_state.h"

// Names a real cover prefab for the loaded board; every cover type other than Treasure gets the
// dice one.
class SceneManagerDouble : public FakeManager {
 public:
  using FakeManager::FakeManager;
  std::string CardCoverPath(CoverType cover) const override {
    return cover == CoverType::Treasure ? "Thema2/Prefabs/CoverTresure2D.prefab" : "Thema2/Prefabs/CoverDice2D.prefab";
  }
};

class BoardScene {
 public:
  // The content root and the component registrations come first, because the prefabs loaded
  // further down are read from that root and built from those components.
  explicit BoardScene(RacesType local) {
    const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
    engine::Resources::SetContentRoot(c ? std::filesystem::path(c) : std::filesystem::path("content"));
    RegisterFrameworkComponents();
    RegisterMatchViewComponents();  // the models' character views and covers
    using namespace harness_cards;
    h.Env().localRaces = local;
    h.script.battleThinkSeconds = 1e6;
    // The harness cards get model paths here, before any card is played, so that placed objects
    // have something to show.
    h.Env().cards[kCore].modelPath = "Server/srv_core_heart";
    h.Env().cards[kTreasure].modelPath = "Server/srv_mana_spring";
    h.Env().cards[kTrap].modelPath = "Server/srv_curse_pit";
    h.Env().cards[kFireWall].modelPath = "Creature/crt_ember_imp";
    h.Env().cards[kWaterWall].modelPath = "Creature/crt_mist_serpent";
    h.Env().cards[kEarthWall].modelPath = "Creature/crt_stone_golem";
    GResourceManager::Instance().Init();
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    h.Step(2);
    root = engine::GameObject::Create("BattleGround");
    root->AddComponent<engine::ui::Canvas>();
    const bool runner = local == RacesType::Runner;
    engine::GameObject* o = Load(runner ? "InGame/RunnerTowerFieldView.prefab" : "InGame/DemonTowerFieldView.prefab", root);
    view = o ? o->GetComponent<TowerFieldView>() : nullptr;
    if (view) Load("Modeling/Map/Thema2.prefab", view->Go_ThemaMapLocation);
    // The two presenter types are siblings, so one branch is cast to the base to give the
    // conditional a common type.
    presenter = runner ? static_cast<FieldPresenter*>(root->AddComponent<RunnerFieldPresenter>())
                       : root->AddComponent<EnterpriseFieldPresenter>();
    // Init waits for the start of the match, so until Start is called the presenter has no view,
    // model or hand.
    h.onStarted = [this] {
      presenter->Init(view, &manager, &h.Main());
      presenter->InitHandPresenter(&hand);
    };
  }
  // Starts the match with plenty of Demon resources.
  void Start() {
    h.Start();
    h.Main().Demon().Data().credit = 99;
    h.Main().Demon().Data().actionPoint = 40;
  }
  // Turns the asynchronous load into a plain call by stepping the match until the object arrives,
  // at most ten times. The result is null if it has not come by then, which is how view can end up
  // null.
  engine::GameObject* Load(const std::string& key, engine::GameObject* parent) {
    engine::GameObject* out = nullptr;
    assets::Catalogue::Get().InstantiateAsync(key, parent, [&](engine::GameObject* o) { out = o; });
    for (int i = 0; i < 10 && !out; ++i) h.Step();
    return out;
  }

  test_support::ProcessStateScope fresh_;  // before the harness: made first, gone last
  MatchHarness h;
  // Built from h, so it has to stay declared after it.
  SceneManagerDouble manager{h};
  FakeRunnerHand hand;
  engine::GameObject* root = nullptr;
  TowerFieldView* view = nullptr;
  FieldPresenter* presenter = nullptr;
};
