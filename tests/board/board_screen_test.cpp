// The board of each side in a mid-match state, drawn offscreen; the frames are kept under
// $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "client/board/lane/field_line_object_view.h"
#include "client/board/lane/field_line_ui_view.h"
#include "client/board/lane/field_dummy.h"
#include "client/board/lane/field_event_line_view.h"
#include "client/board/lane/field_object_view.h"
#include "client/board/slot/buff_icon_view.h"
#include "client/board/slot/runner_warning_view.h"
#include "client/rules/board/buff_container_data.h"
#include "client/rules/board/field_line_data.h"
#include "tests/board/board_scene.h"
#include "tests/platform/engine/render/screen_util.h"

namespace {

using namespace harness_cards;
using testutil::Rgba;

class BoardScreenTest : public ::testing::TestWithParam<RacesType> {
 protected:
  BoardScene scene_{GetParam()};
  testutil::Screen screen_;
};

TEST_P(BoardScreenTest, MidMatchBoard) {
  const bool runner = GetParam() == RacesType::Runner;
  MatchHarness& h_ = scene_.h;
  TowerFieldView* view = scene_.view;
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ObjectLines.size(), 5u);
  ASSERT_EQ(view->UILines.size(), 5u);
  scene_.Start();
  auto& demon = h_.Main().Demon();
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

BuffData RootBuff(int64_t root, CardCategory category) {
  BuffData b;
  b.rootID = root;
  b.buffCategory = category;
  return b;
}

// The run banner just opened over a board whose firewalls and lanes carry buff icons.
TEST_P(BoardScreenTest, WarningBannerOverBuffedFirewalls) {
  const bool runner = GetParam() == RacesType::Runner;
  MatchHarness& h_ = scene_.h;
  TowerFieldView* view = scene_.view;
  ASSERT_NE(view, nullptr);
  scene_.Start();
  auto& demon = h_.Main().Demon();
  ASSERT_TRUE(demon.ActionUseCard(kCore, 1, -1));
  ASSERT_TRUE(demon.ActionUseCard(kFireWall, 1, -1));
  ASSERT_TRUE(demon.ActiveObject(h_.Board().GetCreature(1, 0).get()));
  ASSERT_TRUE(demon.ActionUseCard(kTreasure, 3, -1));
  ASSERT_TRUE(demon.ActionUseCard(kWaterWall, 3, -1));
  ASSERT_TRUE(demon.ActiveObject(h_.Board().GetCreature(3, 0).get()));
  h_.StepSeconds(1.5);
  auto fortified = h_.Board().GetCreature(1, 0), spelled = h_.Board().GetCreature(3, 0);
  ASSERT_TRUE(fortified && fortified->Buff->onRootAdd && spelled && spelled->Buff->onRootAdd) << "firewalls enrolled";
  fortified->Buff->onRootAdd(RootBuff(21, CardCategory::Fortify));
  fortified->Buff->onRootAdd(RootBuff(22, CardCategory::ReinForce));
  spelled->Buff->onRootAdd(RootBuff(23, CardCategory::Spell));
  FieldLineData* lane = h_.Board().GetLine(2);
  ASSERT_TRUE(lane && lane->Buffs->onRootAdd);
  lane->Buffs->onRootAdd(RootBuff(24, CardCategory::Dominent));
  h_.StepSeconds(0.5);  // the icons have spun and popped
  ASSERT_NE(view->RunnerWarningView, nullptr);
  view->RunnerWarningView->StartWarning();
  h_.StepSeconds(0.4);

  auto* first = dynamic_cast<FieldDummy*>(view->Line(1)->Firewalls()[0]);
  ASSERT_NE(first, nullptr);
  auto icons = BuffIconView::Of(first->BuffIcons);
  ASSERT_EQ(icons.size(), 2u);
  for (auto* icon : icons) EXPECT_TRUE(icon->Owner()->ActiveInHierarchy());
  auto* banner = dynamic_cast<RunnerWarningView*>(view->RunnerWarningView);
  ASSERT_TRUE(banner && banner->WindowHolder);
  EXPECT_TRUE(banner->WindowHolder->ActiveInHierarchy());

  screen_.Render();
  screen_.Save(runner ? "board_runner_warning_buffs" : "board_demon_warning_buffs");
  // The banner across the board's middle (200 above the centre), in the opponent's red.
  int red = 0;
  for (float x = 100; x < 980; x += 4) {
    const Rgba p = screen_.At(x, 1170);
    red += p.r > 170 && p.g < 110 && p.b < 120;
  }
  EXPECT_GT(red, 20) << "the banner's red";
  // The fortified firewall (lane 1, first stage at 1320) shows an icon on each side of it.
  const Rgba gap = screen_.At(1078, 1500);
  for (float x : {324.f - 68, 324.f + 68}) EXPECT_GT(screen_.CountNot(gap, x - 16, 1304, x + 16, 1336), 120) << x;
}

// The run arrows the Runner picks a lane with: each, the first and the last lane's too, is drawn
// whole inside the screen.
TEST_P(BoardScreenTest, RunArrowsInsideTheScreen) {
  TowerFieldView* view = scene_.view;
  ASSERT_NE(view, nullptr);
  scene_.Start();
  view->ShowRunnerGuide(true);
  scene_.h.Step();
  screen_.Render();
  screen_.Save(GetParam() == RacesType::Runner ? "board_runner_run_arrows" : "board_demon_run_arrows");
  for (int lane = 0; lane < 5; ++lane) {
    FieldLineUIView* ui = view->UILine(lane);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->LineArrow, nullptr);
    ASSERT_TRUE(ui->LineArrow->Owner()->ActiveInHierarchy()) << lane;
    const engine::Transform& t = ui->LineArrow->Owner()->GetTransform();
    const float half = t.Size().x * std::abs(t.LossyScale().x) / 2, x = t.WorldPosition().x;
    EXPECT_GE(x - half, 0) << "lane " << lane;
    EXPECT_LE(x + half, 1080) << "lane " << lane;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, BoardScreenTest, ::testing::Values(RacesType::Runner, RacesType::Demon),
                         [](const auto& side) { return side.param == RacesType::Runner ? "Runner" : "Demon"; });

}  // namespace
