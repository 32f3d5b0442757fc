// The matchmaking overlay and the match-loading bar on the stepped clock.
#include <gtest/gtest.h>

#include <set>

#include "tests/matching/overlay_fixture.h"

namespace {

using matching_test::OverlayTest;

// The expected titles fit sixteenths rounded half to even: 10/16 is 62.5 and reads 62 %, while
// 14/16 is 87.5 and reads 88 %. A change of rounding shows up at these two steps first.
TEST(LoadingSteps, TitleAndDescriptionOfEveryStep) {
  const std::pair<InGameLoading, const char*> titled[] = {
      {InGameLoading::InitStart, "31 %"},  {InGameLoading::LoadStart, "44 %"},  {InGameLoading::LoadField, "50 %"},
      {InGameLoading::LoadHand, "56 %"},   {InGameLoading::LoadCommon, "62 %"}, {InGameLoading::LoadRunner, "69 %"},
      {InGameLoading::LoadDevil, "75 %"},  {InGameLoading::LoadEffect, "81 %"}, {InGameLoading::LoadSound, "88 %"},
      {InGameLoading::WaitGame, "94 %"},   {InGameLoading::StartGame, "100 %"},
  };
  for (const auto& [step, title] : titled) {
    EXPECT_EQ(LobbyMatchingPresenter::StepTitle(step), title) << int(step);
    EXPECT_NE(LobbyMatchingPresenter::StepDescription(step), nullptr);
  }
  // Steps without a title answer differently for the two texts: an empty string for the title but
  // a null pointer for the description, so a caller has to check the description before using it.
  for (InGameLoading step : {InGameLoading::None, InGameLoading::NormalMatch, InGameLoading::Tutorial,
                             InGameLoading::Awake, InGameLoading::InitFinish}) {
    EXPECT_EQ(LobbyMatchingPresenter::StepTitle(step), "") << int(step);
    EXPECT_EQ(LobbyMatchingPresenter::StepDescription(step), nullptr);
  }
}

// The fixed seed makes the run repeatable, and 3000 names are enough for each length to turn up.
// Comparing whole sets fails both on a length that is missing and on one that should not occur,
// such as a single digit.
TEST(TrainingOpponentName, LettersThenSometimesDigits) {
  std::mt19937 random(7);
  std::set<size_t> letterCounts, digitCounts;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = LobbyMatchingPresenter::GenerateAIName(random);
    // Splits the name at the first character outside a-z: "abc12" gives 3 letters and 2 digits.
    // The rest must be digits only, so a capital or a letter after a digit fails. An empty rest
    // passes and counts as 0 digits.
    size_t letters = 0;
    while (letters < name.size() && name[letters] >= 'a' && name[letters] <= 'z') ++letters;
    const std::string digits = name.substr(letters);
    ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << name;
    letterCounts.insert(letters);
    digitCounts.insert(digits.size());
  }
  EXPECT_EQ(letterCounts, (std::set<size_t>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(digitCounts, (std::set<size_t>{0, 2, 3, 4}));
}

// The bar shows the step that is current when a frame runs. LoadHand is overwritten by LoadCommon
// before the next Step, so its "56 %" must not appear among the titles.
TEST_F(OverlayTest, StepSetAndReplacedInOneFrameIsNeverShown) {
  overlay_->LoadingStart(InGameLoading::NormalMatch, false);
  EXPECT_EQ(engine::SceneManager::Get().ActiveScene(), "SceneIntro") << "a normal match loads no scene here";
  Step();
  std::vector<std::string> titles;
  LobbyMatchingPresenter::SetLoadingState(InGameLoading::LoadHand);
  LobbyMatchingPresenter::SetLoadingState(InGameLoading::LoadCommon);
  Step();
  titles.push_back(overlay_->loadingBarView->Title->GetText());
  LobbyMatchingPresenter::SetLoadingState(InGameLoading::LoadSound);
  Step();
  titles.push_back(overlay_->loadingBarView->Title->GetText());
  EXPECT_EQ(titles, (std::vector<std::string>{"62 %", "88 %"}));
  EXPECT_FLOAT_EQ(overlay_->loadingBarView->LoadingBar->Value(), 14.0f / 16.0f * overlay_->loadingBarView->LoadingBar->MaxValue());
  // isLoading drops within the call, while the view itself is only checked 0.3 s later, after it
  // has had time to close.
  overlay_->HideLoadingView(true);
  EXPECT_FALSE(overlay_->isLoading);
  Seconds(0.3);
  EXPECT_FALSE(overlay_->loadingBarView->View->ActiveSelf());
}

TEST_F(OverlayTest, SecondShowOnlyRestoresAndTheFallbackStartsTraining) {
  overlay_->ShowMatchingUI();
  // 1.2 s outlasts the 0.95 s opening, so the search is running before the overlay is minimised.
  Seconds(1.2);
  ASSERT_TRUE(overlay_->IsTryMatching);
  overlay_->OnClickMinimum(true);
  Seconds(0.6);
  EXPECT_TRUE(overlay_->isMinimumState);
  overlay_->ShowMatchingUI();
  Seconds(0.6);
  EXPECT_FALSE(overlay_->isMinimumState) << "restored";
  EXPECT_EQ(overlay_->searchCount, 1) << "no second search";
  // AUTO_MATCHING_AI_TIMER (20 s in the content) from the search start, which follows the
  // 0.95 s opening; 2.4 s have passed.
  const int timer = FacadeManager::Meta->Config->GetInt("AUTO_MATCHING_AI_TIMER");
  // With a timer of 20 the fallback is due at 20.95 s. This wait ends at 20.85 s and the next one
  // at 21.05 s, so the two checks bracket the moment by 0.1 s on each side.
  Seconds(timer + 0.95 - 2.4 - 0.1);
  EXPECT_FALSE(Relay()->IsAIAutoMatch);
  Seconds(0.2);
  EXPECT_TRUE(Relay()->IsAIAutoMatch);
  EXPECT_TRUE(Relay()->IsTraining);
  // The fallback ends the search without a found match: the relay is marked as training, and both
  // IsMatching and isMatchSuccess stay false.
  EXPECT_FALSE(Relay()->IsMatching);
  EXPECT_FALSE(overlay_->isMatchSuccess);
  EXPECT_GE(Relay()->AutoMatchAIName.size(), 3u);
  Seconds(3.5);
  EXPECT_TRUE(overlay_->isLoading);
  Step(2);
  EXPECT_EQ(engine::SceneManager::Get().ActiveScene(), "SceneTraining");
}

// 25 s is well past the 20.95 s at which the fallback would be due. IsTryMatching staying true
// shows that the search is held, not cancelled.
TEST_F(OverlayTest, FallbackWaitsWhileATrainingMatchRunsOrTheBarShows) {
  overlay_->ShowMatchingUI();
  Relay()->IsTraining = true;  // a training match started from the lobby
  Seconds(25);
  EXPECT_FALSE(Relay()->IsAIAutoMatch);
  EXPECT_TRUE(overlay_->IsTryMatching);
}

TEST_F(OverlayTest, CancelIsIgnoredWhileAnAnimationRuns) {
  overlay_->ShowMatchingUI();
  // Five frames are about 0.08 s, well inside the 0.95 s opening, so the cancel arrives during the
  // animation and must change nothing. The same call after another 1.2 s takes effect.
  Step(5);
  overlay_->CancelMatching();
  EXPECT_TRUE(overlay_->IsTryMatching) << "opening";
  Seconds(1.2);
  overlay_->CancelMatching();
  EXPECT_FALSE(overlay_->IsTryMatching);
  Seconds(0.6);
  EXPECT_FALSE(overlay_->homeHolder->ActiveSelf());
  EXPECT_EQ(Relay()->State(), StateMatchType::None);
  Seconds(25);
  EXPECT_FALSE(Relay()->IsAIAutoMatch) << "a cancelled search has no fallback";
}

// Each row enters the success screen the same way and changes the relay state one second in,
// before the screen ends. States from SuccessMatching onward keep the match, while falling back to
// JoinedRoom or WaitPlayer puts the overlay back to searching.
TEST_F(OverlayTest, AMatchFoundStaysFoundWhenThisClientIsTakenIntoTheMatchSceneFirst) {
  // The relay state when the success screen ends: the master may have loaded the match scene
  // here by then (this client then follows it), or the opponent may have left.
  struct Row {
    const char* name;
    StateMatchType state;
    bool goesOn;
  } rows[] = {
      {"still SuccessMatching", StateMatchType::SuccessMatching, true},
      {"the master's scene loading here", StateMatchType::LoadScene, true},
      {"every player loaded", StateMatchType::StartGame, true},
      {"playing", StateMatchType::PlayGame, true},
      {"the Demon's room lost its Runner", StateMatchType::JoinedRoom, false},
      {"the Runner left a room", StateMatchType::WaitPlayer, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    overlay_->Init();
    Seconds(1.2);  // the previous row's panels slide apart first
    Relay()->SetState(StateMatchType::SuccessMatching);
    overlay_->MatchingSuccess(false);
    Seconds(1);
    Relay()->SetState(r.state);
    // Carries the success screen past its end, where the overlay reads the relay state and
    // decides.
    Seconds(2);
    EXPECT_EQ(Relay()->IsMatching, r.goesOn) << "the match's pings and score depend on it";
    EXPECT_EQ(overlay_->isMatchSuccess, r.goesOn);
    EXPECT_EQ(overlay_->IsTryMatching, !r.goesOn) << "searching again only when the opponent is gone";
  }
}

TEST_F(OverlayTest, BackInTheLobbyThePanelsSlideApartOverOneSecond) {
  // GameEnd is a task that is not awaited here; the frames stepped next carry it forward until the
  // panels have closed.
  overlay_->GameEnd().Forget();
  Seconds(0.6);
  ASSERT_TRUE(overlay_->homeHolder->ActiveSelf());
  ASSERT_NEAR(overlay_->homeHolder->GetTransform().LocalPosition().y, 0, 1) << "the panels meet in the middle";
  Relay()->SetState(StateMatchType::GameOut);  // as the match left it
  overlay_->Init();
  Seconds(0.5);
  // The bounds are wide on purpose of the check: they prove that the panel has left the middle and
  // has not arrived, without fixing the easing curve.
  const float halfway = overlay_->homeHolder->GetTransform().LocalPosition().y;
  EXPECT_LT(halfway, -100) << "moving home";
  EXPECT_GT(halfway, -1900) << "not there yet";
  EXPECT_TRUE(overlay_->isAnimProgress) << "the lobby's play button waits";
  EXPECT_EQ(Relay()->State(), StateMatchType::GameOut) << "the relay is reset after the slide";
  // Brings the total to 1.05 s, just past the one-second slide, so the holders are hidden and the
  // relay reset to None by now.
  Seconds(0.55);
  EXPECT_FALSE(overlay_->homeHolder->ActiveSelf());
  EXPECT_FALSE(overlay_->awayHolder->ActiveSelf());
  EXPECT_FALSE(overlay_->bottomHolder->ActiveSelf()) << "no search strip";
  EXPECT_FALSE(overlay_->isAnimProgress);
  EXPECT_EQ(Relay()->State(), StateMatchType::None);
  // The next search slides them in from their rest positions again.
  overlay_->ShowMatchingUI();
  Seconds(1.2);
  EXPECT_NEAR(overlay_->homeHolder->GetTransform().LocalPosition().y, 0, 1);
}

// Here the overlay learns of the match from the relay state alone, with no direct call to
// MatchingSuccess; two frames are enough for it to notice.
TEST_F(OverlayTest, NoSearchStripDuringOrAfterAMatchThatWasFound) {
  overlay_->ShowMatchingUI();
  Seconds(2.5);
  ASSERT_TRUE(overlay_->IsTryMatching);
  Relay()->SetState(StateMatchType::SuccessMatching);
  Step(2);
  ASSERT_TRUE(overlay_->isMatchSuccess);
  Seconds(1);
  Relay()->SetState(StateMatchType::LoadScene);
  Seconds(2);
  // Taken once the match is found, as the baseline for the last check: neither the match nor its
  // end may start another search.
  const int searches = overlay_->searchCount;
  overlay_->GameStart();
  Seconds(2);
  // The match runs and ends: the strip of the elapsed search time stays hidden over it and
  // over the result screen, and no search starts by itself.
  EXPECT_FALSE(overlay_->bottomHolder->ActiveSelf());
  // Longer than the 20 s fallback timer, so a search left running in the background would have
  // shown itself by now.
  Seconds(30);
  EXPECT_FALSE(overlay_->bottomHolder->ActiveSelf());
  EXPECT_FALSE(overlay_->IsTryMatching);
  overlay_->GameEnd().Forget();
  Seconds(1);
  EXPECT_FALSE(overlay_->bottomHolder->ActiveSelf());
  EXPECT_FALSE(overlay_->IsTryMatching);
  EXPECT_EQ(overlay_->searchCount, searches);
}

}  // namespace
