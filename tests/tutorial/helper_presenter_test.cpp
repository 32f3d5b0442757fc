// The Demon's running hints: SP full and idle, the credit thresholds, system messages and the
// last four lines in the box.
#include <gtest/gtest.h>

#include "client/tutorial/guide/helper_presenter.h"
#include "platform/engine/game_object.h"
#include "tests/support/match_harness.h"

namespace {

// Both texts are compared whole with the presenter's lines, so a change of wording, punctuation or
// spacing there has to be repeated here.
const std::string kFull = "SP가 가득 찼습니다. MP가 차오릅니다.";
const std::string kIdle = "SP가 가득인데 아무것도 안하나요!?";

// Runs the helper on a headless match with the Demon as the local side. Tests write to the live
// player data and then step, since the helper reacts to changes only as the match advances.
class HelperPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Env().localRaces = RacesType::Demon;
    h.Start();
    // With both action timers paused, the SP and credit values move only when a test writes them.
    h.Main().Demon().PauseActionTimer(true);
    h.Main().Runner().PauseActionTimer(true);
    // Both values start at zero before the helper is bound, and the steps at the end of SetUp let
    // it take them as its starting point. No threshold or full-SP line is then waiting when a test
    // begins.
    demon().actionPoint = 0;
    demon().credit = 0;
    engine::GameObject* box = engine::GameObject::Create("HelperBox");
    text = engine::GameObject::Create("HelpText", box)->AddComponent<engine::ui::Text>();
    helper = engine::GameObject::Create("Helper")->AddComponent<HelperPresenter>();
    helper->Init(&h.Main(), nullptr);
    helper->Load(box);
    h.Step(2);
  }
  PlayerData& demon() { return h.Main().GetPlayerData(RacesType::Demon); }

  MatchHarness h;
  engine::ui::Text* text = nullptr;
  HelperPresenter* helper = nullptr;
};

// A jump from 0 to 35 passes 10 and 30 but not 50, so two lines come in rising order. Dropping to
// 9 and returning to 30 adds none: announced thresholds stay announced. At 49 nothing is added, at
// 50 the third line comes.
TEST_F(HelperPresenterTest, CreditThresholdsAreAnnouncedOnceEachInOrder) {
  demon().credit = 35;  // over two thresholds in one change
  h.Step(2);
  // The second text ends in a space, which the comparison needs.
  EXPECT_EQ(helper->Lines(), (std::vector<std::string>{"MP 10 달성 !!", "MP 30 달성 !! "}));
  demon().credit = 9;
  h.Step(2);
  demon().credit = 30;
  h.Step(2);
  EXPECT_EQ(helper->Lines().size(), 2u) << "falling below and rising again announces nothing";
  demon().credit = 49;
  h.Step(2);
  EXPECT_EQ(helper->Lines().size(), 2u) << "one below the next threshold";
  demon().credit = 50;
  h.Step(2);
  EXPECT_EQ(helper->Lines().back(), "MP 50 달성 !!");
  EXPECT_EQ(helper->PrevCredit(), 50);
}

TEST_F(HelperPresenterTest, FullSpIsRemarkedAndItsIdleHintComesTenSecondsLater) {
  demon().actionPoint = demon().actionPointMax;
  h.Step(2);
  EXPECT_EQ(helper->Lines(), std::vector<std::string>{kFull});
  // Stops half a second short of the wait; the next second ends half a second past it. The hint is
  // thus bracketed without relying on an exact frame.
  h.StepSeconds(HelperPresenter::kIdleSeconds - 0.5);
  EXPECT_EQ(helper->Lines().size(), 1u);
  h.StepSeconds(1);
  EXPECT_EQ(helper->Lines().back(), kIdle);
}

TEST_F(HelperPresenterTest, SpendingSpWithinTheWaitCancelsTheIdleHint) {
  demon().actionPoint = demon().actionPointMax;
  h.Step(2);
  // One point below the maximum is enough to cancel the pending hint.
  demon().actionPoint -= 1;
  h.Step(2);
  h.StepSeconds(HelperPresenter::kIdleSeconds + 1);
  EXPECT_EQ(helper->Lines(), std::vector<std::string>{kFull});
}

TEST_F(HelperPresenterTest, SystemMessagesJoinAndTheBoxKeepsTheLastFourLines) {
  for (int i = 1; i <= 5; ++i) helper->AddString("line " + std::to_string(i));
  EXPECT_EQ(text->GetText(), "line 2\nline 3\nline 4\nline 5\n");
  h.Main().Message().AddSystemMsg("The Runner is coming");
  h.Step(2);
  EXPECT_EQ(helper->Lines().back(), "The Runner is coming");
  EXPECT_EQ(helper->Lines().size(), 4u);
}

// Load is never called, so there is no box. A credit of 60 would pass the 10, 30 and 50 thresholds
// on a bound helper; here neither it nor the message may leave a line.
TEST(HelperPresenterUnbound, ARunnerMatchShowsNothing) {
  MatchHarness h;
  h.Env().localRaces = RacesType::Runner;
  h.Start();
  auto* helper = engine::GameObject::Create("Helper")->AddComponent<HelperPresenter>();
  helper->Init(&h.Main(), nullptr);  // bound to no box: a Runner player's match
  h.Main().GetPlayerData(RacesType::Demon).credit = 60;
  h.Main().Message().AddSystemMsg("message");
  h.Step(5);
  EXPECT_TRUE(helper->Lines().empty());
}

}  // namespace
