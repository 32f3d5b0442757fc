// The SP pips, the credit flight's sprite counts and end actions, the win-point reactions
// with the core notice, and the result screen's texts and rewards.
#include <gtest/gtest.h>

#include "client/match/hud/asset_bar_presenter.h"
#include "client/match/hud/core_notice_presenter.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/match_view_links.h"
#include "client/match/hud/win_point_reactions.h"
#include "client/match/message/ingame_result_view.h"
#include "client/rules/const_match.h"
#include "client/rules/player_data.h"
#include "tests/match/match_views_fixture.h"

namespace {

// Checks the match HUD and the result screen on small object trees built in code, with the
// components' fields wired by hand. The shared fixture supplies the canvas, the player data and
// the harness h, whose steps move animations, reactions and screens forward. Fixtures stack on it:
// HudTest adds a pip builder, FlightTest a wired credit flight, ResultTest a result screen and
// ResultRewardTest an account per case. A test fills in player or account data, starts the
// component, steps time and reads back what is shown; timed checks look just before and just after
// the expected moment.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->GetTransform().SetIsRect(true);
  o->GetTransform().SetSizeDelta({100, 100});
  return o;
}

class HudTest : public match_test::MatchViewsTest {
 protected:
  // Pips are pushed in index order, so PointSliders[i] stands for point i + 1. A count above the
  // maximum under test leaves spare pips for the view to hide.
  APGroupSliderView* Pips(int count) {
    auto* view = Child("Pips", canvas)->AddComponent<APGroupSliderView>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject* o = Child("Pip" + std::to_string(i), view->Owner());
      auto* pip = o->AddComponent<APGroupSliderElement>();
      pip->background = Child("Back", o);
      pip->pointFull = Child("Full", o);
      pip->OverFull = Child("Over", o);
      pip->slider = Child("Fill", o)->AddComponent<engine::ui::Image>();
      view->PointSliders.push_back(pip);
    }
    view->txt_Stamina = Child("Count", view->Owner())->AddComponent<engine::ui::Text>();
    return view;
  }
};

TEST_F(HudTest, PipsShowPointsAndOverFullMarks) {
  auto* view = Pips(12);
  // With 12 pips and 11 of 10 points, 10 pips are shown, yet 11 have their full mark on:
  // ActiveSelf reads a mark's own flag, so a mark under a hidden pip still counts.
  struct Case {
    int count, max;
    int shown, full, over;
  } cases[] = {{3, 10, 10, 3, 0}, {10, 10, 10, 10, 0}, {11, 10, 10, 11, 1}, {12, 10, 10, 12, 2}, {0, 10, 10, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.max));
    view->Init(c.count, c.max);
    view->SetSlider(c.count, c.max);
    int shown = 0, full = 0, over = 0;
    for (auto* pip : view->PointSliders) {
      shown += pip->Owner()->ActiveSelf();
      full += pip->pointFull->ActiveSelf();
      over += pip->OverFull->ActiveSelf();
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(over, c.over);
    EXPECT_EQ(view->txt_Stamina->GetText(), std::to_string(c.count));
    // One view serves all the cases, so the marks are reset here; otherwise a later case could
    // pass or fail on what an earlier one left lit.
    for (auto* pip : view->PointSliders) pip->SetFull(false, false);
  }
  // The view has 12 pips, so 13 points is one more than it can mark.
  view->SetSlider(13, 10);
  view->SetOverSlider(1, 2);  // beyond the pips: nothing breaks, nothing fills
  for (auto* pip : view->PointSliders) EXPECT_FLOAT_EQ(pip->Fill(), 0);
}

TEST_F(HudTest, BarFollowsSpAndRegenerationProgress) {
  auto* bar = Child("Bar", canvas)->AddComponent<AssetBarPresenter>();
  bar->apSlider = Pips(10);
  PlayerData& runner = Runner();
  runner.actionPoint = 3;
  runner.actionPointMax = 10;
  runner.overActionPointMax = 2000;
  runner.overActionPoint = 0;
  bar->Init(RacesType::Runner, &h.Main());
  EXPECT_EQ(bar->apSlider->PointSliders[0]->EffectCount(), 1) << "pips full at the start pop once";
  // 1000 of 2000 is half a point. Three points are held in pips 0 to 2, so the half belongs to the
  // pip at index 3.
  runner.overActionPoint = 1000;
  h.Step();
  EXPECT_FLOAT_EQ(bar->apSlider->PointSliders[3]->Fill(), 0.5f);
  EXPECT_FLOAT_EQ(bar->apSlider->PointSliders[4]->Fill(), 0.f) << "only the next pip fills";
  // Reaching the maximum gets its own frame, so the progress that follows arrives at a bar that is
  // already full. 1500 of 2000 would be a fill of 0.75, the value looked for below.
  runner.actionPoint = 10;
  h.Step();
  runner.overActionPoint = 1500;
  h.Step();
  for (auto* pip : bar->apSlider->PointSliders) EXPECT_NE(pip->Fill(), 0.75f) << "at the maximum the progress is not shown";
}

class FlightTest : public HudTest {
 protected:
  // The base SetUp runs first because the objects made here hang on its canvas and the step needs
  // its harness. Init is left to the tests, so one of them can start from an empty pool.
  void SetUp() override {
    HudTest::SetUp();
    engine::GameObject* o = Child("Flight", canvas);
    auto* tpl = Child("Credit", o)->AddComponent<engine::ui::Image>();
    flight = o->AddComponent<EaseCreditComponent>();
    flight->Credit = tpl;
    from = Child("From", canvas);
    to = Child("To", canvas);
    h.Step();
  }
  // Counts sprites in flight, not the pool's size: an element counts when its own object and its
  // sprite's object are both active.
  int Shown() {
    int n = 0;
    for (auto* e : flight->elements) n += e->Owner()->ActiveSelf() && e->Sprite()->Owner()->ActiveSelf();
    return n;
  }
  EaseCreditComponent* flight = nullptr;
  engine::GameObject *from = nullptr, *to = nullptr;
};

TEST_F(FlightTest, SpriteCountsFollowThePool) {
  flight->Init(9, 0.6f).Forget();
  // The expected number is the passed amount plus one. Going from 4 sprites down to 1 also shows
  // that sprites of the flight before are not counted again.
  struct Case {
    int pass, flies;
  } cases[] = {{2, 3}, {3, 4}, {0, 1}, {8, 9}};  // a gain of 3 passes 2; a castle card 4 passes 3
  for (const auto& c : cases) {
    flight->Play(from, to, c.pass, nullptr).Forget();
    // 0.45 s is a moment with the sprites in the air. The 1.5 s after the check brings the total
    // to 1.95 s, past the flight's end at about 1.5 s, so the next case starts alone.
    h.StepSeconds(0.45);
    EXPECT_EQ(Shown(), c.flies) << "passing " << c.pass;
    h.StepSeconds(1.5);
  }
}

TEST_F(FlightTest, EmptyPoolStillEndsAndACancelledFlightEndsAtOnce) {
  int ends = 0;
  flight->Play(from, to, 0, [&] { ++ends; }).Forget();
  EXPECT_TRUE(flight->elements.empty()) << "a flight of 0 on an empty pool flies nothing";
  // Brackets the end action around 1.5 s: not yet run at 1.45 s, run exactly once by 1.55 s.
  h.StepSeconds(1.45);
  EXPECT_EQ(ends, 0);
  h.StepSeconds(0.1);
  EXPECT_EQ(ends, 1);

  // Each end action records the match time at which it ran, so both the number of calls and their
  // moment can be checked.
  std::vector<double> first, second;
  flight->Play(from, to, 2, [&] { first.push_back(h.MatchSeconds()); }).Forget();
  const double start = h.MatchSeconds();
  h.StepSeconds(0.5);
  // Starts while the first flight is still in the air, 0.5 s into its 1.5 s.
  flight->Play(from, to, 2, [&] { second.push_back(h.MatchSeconds()); }).Forget();
  h.Step();
  h.Step();
  ASSERT_EQ(first.size(), 1u) << "the first flight's end runs when the second starts";
  // The second flight starts at 0.5 s and two steps follow. The bound allows those two frames of
  // 1/60 s and half a frame for rounding, about 0.54 s, far from the 1.5 s of a full flight.
  EXPECT_LE(first[0] - start, 0.5 + 2.5 / 60);
  // With the two steps above this is about 1.48 s into the second flight, so its end is still due;
  // the cancelled flight has not shortened it.
  h.StepSeconds(1.45);
  EXPECT_TRUE(second.empty());
  h.StepSeconds(0.1);
  EXPECT_EQ(second.size(), 1u);
}

// ---- win points and the core notice ----

struct Links : MatchViewLink, HudScoreLink {
  // Counts the calls instead of ending anything, so the test can tell that a gain of win points
  // asked for the end check.
  void CheckEnd() override { ++checks; }
  engine::Vec2 LastTouchPos() const override { return {}; }
  FieldPresenter* BoardPresenter() const override { return nullptr; }
  void SetHomeScore(int s) override { home.push_back(s); }
  void SetAwayScore(int s) override { away.push_back(s); }
  engine::GameObject* FocusScore() const override { return nullptr; }
  int checks = 0;
  // Scores are kept in the order received, so back() is the latest one pushed to the HUD.
  std::vector<int> home, away;
};

// The cores hang under the window, so hiding the window hides them too, while their own flags can
// still be read with ActiveSelf.
CoreScoreView* Panel(engine::GameObject* parent, const std::string& name, int cores) {
  auto* panel = Child(name, parent)->AddComponent<CoreScoreView>();
  panel->tf_Window = Child("Window", panel->Owner());
  for (int i = 0; i < cores; ++i) panel->cores.push_back(Child("Core" + std::to_string(i), panel->tf_Window));
  return panel;
}

TEST_F(HudTest, WinPointGainChecksTheEndAndPlaysTheNotice) {
  auto* notice = Child("CoreNotice", canvas)->AddComponent<CoreNoticePresenter>();
  notice->coreNoticeView = Child("View", notice->Owner())->AddComponent<CoreNoticeView>();
  CoreScoreView* runnerPanel = Panel(notice->coreNoticeView->Owner(), "Runner", 5);
  notice->coreNoticeView->runnerScore = runnerPanel;
  notice->coreNoticeView->demonScore = Panel(notice->coreNoticeView->Owner(), "Demon", 5);
  Links links;
  notice->Init(&links, &h.Main());
  notice->Load();
  WinPointReactions reactions;
  // The same links object is passed twice, once for each interface it implements. It is declared
  // before the reactions and so outlives them.
  reactions.Start({&h.Main(), &links, &links, notice, nullptr}, notice->Owner());
  // Drops sounds from the setup, so the list compared below holds just what the first frame plays.
  h.Env().sounds.clear();
  h.Step();
  EXPECT_EQ(h.Env().sounds, (std::vector<std::string>{"ingame_core_get"})) << "the away score's first 0 only";
  EXPECT_EQ(links.checks, 0);

  Runner().AddWinPoint(1, 2, false);
  h.Step();
  EXPECT_EQ(links.home.back(), 1);
  EXPECT_EQ(links.checks, 1) << "the end check runs at once";
  EXPECT_TRUE(runnerPanel->tf_Window->ActiveSelf());
  // One point lights one core, and not at once: core 0 is still dark at about 0.35 s and lit by
  // about 0.45 s, while core 1 stays dark.
  h.StepSeconds(0.35);
  EXPECT_FALSE(runnerPanel->cores[0]->ActiveSelf());
  h.StepSeconds(0.1);
  EXPECT_TRUE(runnerPanel->cores[0]->ActiveSelf());
  EXPECT_FALSE(runnerPanel->cores[1]->ActiveSelf());
  // About 1.7 s after the gain the notice is still up; the 0.6 s further down takes it to about
  // 2.3 s, when it has gone.
  h.StepSeconds(1.2);
  EXPECT_TRUE(notice->IsPlaying(0));
  EXPECT_TRUE(runnerPanel->tf_Window->ActiveSelf());
  h.StepSeconds(0.6);
  EXPECT_FALSE(runnerPanel->tf_Window->ActiveSelf()) << "slid out about 1.9 s after the start";
  EXPECT_FALSE(notice->IsPlaying(0));
  EXPECT_EQ(runnerPanel->curGetCoreIndex, 1);

  Runner().AddWinPoint(9, 2, false);  // more than the pictures left
  // One point and then nine make 10, but the panel has five cores, so the index has to stop at 5
  // once the notice has had time to play.
  h.StepSeconds(2.5);
  EXPECT_EQ(runnerPanel->curGetCoreIndex, 5);
}

// ---- result ----

TEST(ResultTexts, TrophyScore) {
  EXPECT_EQ(ResultPartView::TrophyText(12), "+ 12");
  // The sign is set apart from the digits by a space, so a negative score can't simply be printed
  // as a number: that would give "-12".
  EXPECT_EQ(ResultPartView::TrophyText(-12), "- 12");
  EXPECT_EQ(ResultPartView::TrophyText(1), "+ 1");
}

class ResultTest : public HudTest {
 protected:
  // Builds the screen and wires its fields before Init. The holder has to exist before part() is
  // called, since the lambda hangs both players' parts under it.
  IngameResultView* MakeResult() {
    engine::GameObject* o = Child("Result", canvas);
    auto* view = o->AddComponent<IngameResultView>();
    view->go_Window = Child("Window", o);
    view->tf_ResultHolder = Child("Holder", view->go_Window);
    auto part = [&](const char* name) {
      auto* p = Child(name, view->tf_ResultHolder)->AddComponent<ResultPartView>();
      p->txt_Name = Child("Name", p->Owner())->AddComponent<engine::ui::Text>();
      p->go_Trophy = Child("Trophy", p->Owner());
      // The score text sits on the trophy object itself, so switching the trophy off takes the
      // text with it.
      p->txt_TrophyScore = p->go_Trophy->AddComponent<engine::ui::Text>();
      for (int i = 0; i < 5; ++i) p->rubyList.push_back(Child("Ruby" + std::to_string(i), p->Owner()));
      return p;
    };
    view->myPartResult = part("Mine");
    view->counterPartResult = part("Theirs");
    // The slots are told apart by index: the tests read coins from slot 0, experience from slot 1
    // and the victory reward from slot 2.
    for (int i = 0; i < 3; ++i) {
      auto* slot = Child("Reward" + std::to_string(i), view->go_Window)->AddComponent<RewardSlotView>();
      slot->TxT_Desc = Child("Desc", slot->Owner())->AddComponent<engine::ui::Text>();
      view->rewardSlots.push_back(slot);
    }
    view->btnOK = Child("OK", view->go_Window)->AddComponent<engine::widgets::Button>();
    view->Init(&h.Main());
    return view;
  }
  // Call it after GameOver, as the winner and the rank score are read from the match here. The
  // sequence is not awaited, so the caller has to step time; the last argument is false for a
  // minigame or a network win.
  void Show(IngameResultView* view) {
    SkylatchMain& m = h.Main();
    view->ShowResult(m.WinnerType(), m.GetPlayerData(m.GetHomeInfluence()), m.GetPlayerData(m.GetAwayInfluence()),
                     m.GetMyGetRankScore(), !(m.IsMinigame || m.IsNetworkWin))
        .Forget();
  }
  bool OkShown(IngameResultView* v) { return v->btnOK->Owner()->ActiveSelf(); }
};

// The screen shows what the end of the match granted: by the account's band, and nothing
// when nothing was granted.
struct RewardCase {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool bronze;
  int level;
  bool hasReward;
  bool networkWin;
};

class ResultRewardTest : public ResultTest, public ::testing::WithParamInterface<RewardCase> {
 protected:
  // The account is filled in before the base SetUp, so whatever that sets going already sees this
  // case's band and level.
  void SetUp() override {
    const RewardCase& c = GetParam();
    h.Env().matching = true;
    h.Env().account.bronze = c.bronze;
    h.Env().account.accountLevel = c.level;
    if (c.hasReward) h.Env().account.victoryRewardId = 4001;
    ResultTest::SetUp();
  }
};

TEST_P(ResultRewardTest, RewardsAreWhatTheMatchGranted) {
  const RewardCase& c = GetParam();
  // Set before GameOver, because the granted amounts differ for a network win.
  h.Main().IsNetworkWin = c.networkWin;
  Runner().winPoint = 3;
  h.Main().GameOver(RacesType::Runner);
  h.StepSeconds(1.3);
  auto* view = MakeResult();
  Show(view);
  h.StepSeconds(5.1);
  EXPECT_FALSE(OkShown(view));
  h.StepSeconds(0.2);
  EXPECT_TRUE(OkShown(view)) << "OK 5.2 s after a victory";
  // The account holds what was really granted; the screen is compared with it first, and the grant
  // itself with the rules' table further down.
  const int coins = h.Env().account.coins, exp = h.Env().account.exp;
  EXPECT_EQ(view->rewardSlots[0]->Owner()->ActiveSelf(), coins > 0);
  EXPECT_EQ(view->rewardSlots[1]->Owner()->ActiveSelf(), exp > 0);
  if (coins > 0) {
    EXPECT_EQ(view->rewardSlots[0]->TxT_Desc->GetText(), "x " + std::to_string(coins));
  }
  if (exp > 0) {
    EXPECT_EQ(view->rewardSlots[1]->TxT_Desc->GetText(), "EXP +" + std::to_string(exp));
  }
  // Outside bronze the account's own level does not count and the table is read at level 99: the
  // Silver case has level 15 but expects the amounts for 99.
  const int level = c.bronze ? c.level : 99;
  if (c.hasReward) {
    EXPECT_EQ(coins, Const::GetExpRewardFromAccountLevel(level, !c.networkWin, false));
    EXPECT_EQ(exp, Const::GetExpRewardFromAccountLevel(level, !c.networkWin, true));
  } else {
    EXPECT_EQ(coins, 0);
    EXPECT_FALSE(view->rewardSlots[0]->Owner()->ActiveSelf()) << "nothing granted, nothing shown";
  }
  EXPECT_EQ(view->rewardSlots[2]->Owner()->ActiveSelf(), c.hasReward);
  EXPECT_EQ(view->myPartResult->RubiesShown(), 3);
  EXPECT_EQ(view->myPartResult->go_Trophy->ActiveSelf(), h.Main().GetMyGetRankScore() != 0);
  EXPECT_FALSE(view->counterPartResult->go_Trophy->ActiveSelf()) << "the opponent's part has no rating";
}

// Bronze15 and Silver share level 15, so only the band differs between them. Levels 10 and 11 are
// neighbours, which catches a level read one off.
INSTANTIATE_TEST_SUITE_P(Bands, ResultRewardTest,
                         ::testing::Values(RewardCase{"Bronze15", true, 15, true, false},
                                           RewardCase{"Silver", false, 15, true, false},
                                           RewardCase{"Bronze10", true, 10, true, false},
                                           RewardCase{"Bronze11", true, 11, true, false},
                                           RewardCase{"OpponentLeft", true, 15, true, true},
                                           RewardCase{"NoVictoryReward", true, 15, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResultTest, DefeatAndUnratedShowNoRewards) {
  h.Env().matching = false;
  h.Main().GameOver(RacesType::Demon);
  h.StepSeconds(1.3);
  auto* view = MakeResult();
  Show(view);
  // Nothing at 5.4 s and the button by 5.6 s; a defeat takes about 0.3 s longer to reach OK than a
  // victory.
  h.StepSeconds(5.4);
  EXPECT_FALSE(OkShown(view));
  h.StepSeconds(0.2);
  EXPECT_TRUE(OkShown(view)) << "OK 5.5 s after a defeat";
  for (auto* slot : view->rewardSlots) EXPECT_FALSE(slot->Owner()->ActiveSelf());
  EXPECT_FALSE(view->myPartResult->go_Trophy->ActiveSelf());
}

}  // namespace
