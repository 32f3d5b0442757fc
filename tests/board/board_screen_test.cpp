// The board of each side in a mid-match state, drawn offscreen; the frames are kept under
// $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/presenter/board_components.h"
#include "client/board/presenter/enterprise_field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/board/presenter/runner_field_presenter.h"
#include "client/framework/UI/framework_components.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "platform/engine/ui/canvas.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"
#include "platform/assets/catalogue.h"
#include "platform/engine/templates/resources.h"
#include "tests/board/board_doubles.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using namespace harness_cards;
using testutil::Rgba;

class ScreenManager : public FakeManager {
 public:
  using FakeManager::FakeManager;
  std::string CardCoverPath(CoverType cover) const override {
    return cover == CoverType::Treasure ? "Thema2/Prefabs/CoverTresure2D.prefab" : "Thema2/Prefabs/CoverDice2D.prefab";
  }
};

std::filesystem::path ContentDir() {
  const char* c = std::getenv("SKYLATCH_CONTENT_DIR");
  return c ? std::filesystem::path(c) : std::filesystem::path("content");
}

class BoardScreenTest : public ::testing::TestWithParam<RacesType> {
 protected:
  void SetUp() override {
    engine::Resources::SetContentRoot(ContentDir());
    assets::Catalogue::Get().Clear();
    RegisterFrameworkComponents();
    RegisterBoardComponents();
    h_.Env().localRaces = GetParam();
    h_.script.battleThinkSeconds = 1e6;  // the run stays in its battle for the picture
    h_.Env().cards[kCore].modelPath = "Server/srv_core_heart";
    h_.Env().cards[kTreasure].modelPath = "Server/srv_mana_spring";
    h_.Env().cards[kTrap].modelPath = "Server/srv_curse_pit";
    h_.Env().cards[kFireWall].modelPath = "Creature/crt_ember_imp";
    h_.Env().cards[kWaterWall].modelPath = "Creature/crt_mist_serpent";
    h_.Env().cards[kEarthWall].modelPath = "Creature/crt_stone_golem";
    GResourceManager::ResetForTests();
    GResourceManager::Instance().Init();
    engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
    h_.Step(2);
  }
  void TearDown() override {
    GResourceManager::ResetForTests();
    assets::Catalogue::Get().Clear();
  }

  engine::GameObject* Load(const std::string& key, engine::GameObject* parent) {
    engine::GameObject* out = nullptr;
    assets::Catalogue::Get().InstantiateAsync(key, parent, [&](engine::GameObject* o) { out = o; });
    for (int i = 0; i < 10 && !out; ++i) h_.Step();
    return out;
  }

  MatchHarness h_;
  ScreenManager manager_{h_};
  FakeRunnerHand hand_;
  testutil::Screen screen_;
};

TEST_P(BoardScreenTest, MidMatchBoard) {
  const bool runner = GetParam() == RacesType::Runner;
  auto* root = engine::GameObject::Create("BattleGround");
  root->AddComponent<engine::ui::Canvas>();
  engine::GameObject* viewObject = Load(runner ? "InGame/RunnerTowerFieldView.prefab" : "InGame/DemonTowerFieldView.prefab", root);
  ASSERT_NE(viewObject, nullptr);
  auto* view = viewObject->GetComponent<TowerFieldView>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ObjectLines.size(), 5u);
  ASSERT_EQ(view->UILines.size(), 5u);
  ASSERT_NE(Load("Modeling/Map/Thema2.prefab", view->Go_ThemaMapLocation), nullptr);
  FieldPresenter* p = runner ? static_cast<FieldPresenter*>(root->AddComponent<RunnerFieldPresenter>())
                             : root->AddComponent<EnterpriseFieldPresenter>();
  h_.onStarted = [&] {
    p->Init(view, &manager_, &h_.Main());
    p->InitHandPresenter(&hand_);
  };
  h_.Start();
  auto& demon = h_.Main().Demon();
  demon.Data().credit = 99;
  demon.Data().actionPoint = 40;
  ASSERT_TRUE(h_.Main().Runner().ActionUseCard(kFire, -1, -1));
  h_.StepSeconds(0.1);
  // Servers at several stages: a guarded core, a core behind an asleep creature, a treasure
  // behind two creatures, a lone trap, an empty lane.
  ASSERT_TRUE(demon.ActionUseCard(kCore, 0, -1));
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 0, -1));
  ASSERT_TRUE(demon.ActiveObject(h_.Board().GetCreature(0, 0).get()));
  ASSERT_TRUE(demon.ActionUseCard(kCore, 1, -1));
  ASSERT_TRUE(demon.ActionUseCard(kWaterWall, 1, -1));
  ASSERT_TRUE(demon.ActionUseCard(kTreasure, 2, -1));
  ASSERT_TRUE(demon.ActionUseCard(kEarthWall, 2, -1));
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 2, -1));
  ASSERT_TRUE(demon.ActiveObject(h_.Board().GetCreature(2, 1).get()));
  ASSERT_TRUE(demon.ActionUseCard(kTrap, 3, -1));
  h_.StepSeconds(1.5);
  // A run in progress on lane 0.
  ASSERT_TRUE(h_.Main().Runner().ActionStartRun(0));
  ASSERT_TRUE(h_.RunUntil([&] { return h_.Main().GetStateRun() == StateRun::BattleFirewall; }, 30));
  h_.StepSeconds(0.5);

  // Every placed object is on its lane.
  EXPECT_NE(view->Line(0)->Server(), nullptr);
  EXPECT_EQ(view->Line(2)->FirewallCount(), 2);
  EXPECT_NE(view->Line(2)->Firewalls()[1], nullptr);
  EXPECT_EQ(view->Line(4)->Server(), nullptr);
  ASSERT_NE(view->Line(0)->Server(), nullptr);
  EXPECT_NE(view->Line(0)->Server()->Model(), nullptr) << "the server model";

  screen_.Render();
  screen_.Save(runner ? "board_runner_midmatch" : "board_demon_midmatch");
  // The backdrop's navy between the lanes.
  const Rgba gap = screen_.At(1078, 1500);
  EXPECT_LT(gap.r, 80);
  EXPECT_GT(gap.b, gap.r);
  // The server pads carry the opponent colour's rim on every lane with a server.
  EXPECT_GT(screen_.CountNot(gap, 20, 1380, 200, 1560), 200) << "lane 0's server";
  EXPECT_GT(screen_.CountNot(gap, 20, 1100, 200, 1250), 200) << "lane 0's firewall";
}

INSTANTIATE_TEST_SUITE_P(Sides, BoardScreenTest, ::testing::Values(RacesType::Runner, RacesType::Demon),
                         [](const auto& p) { return p.param == RacesType::Runner ? "Runner" : "Demon"; });

}  // namespace
