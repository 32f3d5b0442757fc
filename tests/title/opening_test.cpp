// The opening cut-scenes: row sequencing by id, the caption block, Skip and Close, the fade
// colours and the end of the script, stepped to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/title/opening_presenter.h"
#include "client/title/title_components.h"
#include "tests/framework/framework_fixture.h"

namespace {

// `speed` and `delay` are in milliseconds. For a fade, speed is its length; for a Talk row, speed
// is the caption's fade-in and delay the time it is held.
struct Row {
  int num, scene;
  const char* type;
  int speed, delay;
  const char* style = "";
  const char* text = "caption";
};

class OpeningTest : public fw_test::FrameworkTest {
 protected:
  void RegisterPages() override { RegisterTitle(); }

  // Each test calls this first, since it sets `presenter_`, which the other helpers use.
  void Play(const std::vector<Row>& rows) {
    FacadeManager::GlobalObjects();
    Step(3);  // the asset system finishes its start-up
    ASSERT_TRUE(GResourceManager::s_Initialized);
    // The numbers go into the chart as strings, which is the form the loader is given here.
    nlohmann::json chart{{"rows", nlohmann::json::array()}};
    for (const Row& r : rows)
      chart["rows"].push_back({{"num", std::to_string(r.num)}, {"scene", std::to_string(r.scene)}, {"openingType", r.type},
                               {"text", r.text}, {"style", r.style}, {"speed", std::to_string(r.speed)},
                               {"delay", std::to_string(r.delay)}});
    // The rows are loaded before the scene, so the presenter has its script when it starts.
    FacadeManager::Meta->LoadChartOpeningMeta(chart);
    RegisterScenes();
    RegisterTitle();
    engine::SceneManager::Get().LoadSceneNow("SceneOpening");
    Step();
    presenter_ = engine::GameObject::FindInWorld("SceneOpeningView")->GetComponent<OpeningPresenter>();
    ASSERT_NE(presenter_, nullptr);
  }
  // Steps until the presenter's row changes (or `frames` pass); records every row id met.
  void StepRecording(int frames) {
    // All the frames are run even when the row changes midway, so one call can collect several
    // ids.
    for (int i = 0; i < frames; ++i) {
      Step();
      // The weak handle tells when the presenter is gone, for instance with its scene; reading its
      // row then would be invalid.
      if (!presenter_.Alive()) return;
      // Only a change is stored, so the list holds the order of the rows and not how long each
      // lasted.
      if (visited_.empty() || visited_.back() != presenter_->openingDataPlayId) visited_.push_back(presenter_->openingDataPlayId);
    }
  }
  // A missing view or an index past the list also counts as not shown, so false does not prove
  // that such a caption exists.
  bool CaptionShown(int i) {
    auto* v = presenter_->textView.Get();
    return v && i < static_cast<int>(v->openingTextComponentList.size()) && v->openingTextComponentList[i]->IsShown();
  }
  // Has no such guard: use it only for a caption that CaptionShown has confirmed.
  float CaptionAlpha(int i) { return presenter_->textView->openingTextComponentList[i]->text->GetColor().a; }
  // Frames until the picture of the first cut-scene is up and its first row plays.
  void UntilPlaying() {
    for (int i = 0; i < 30 && !presenter_->playOpeningScene; ++i) Step();
    ASSERT_TRUE(presenter_->playOpeningScene) << "picture loaded";
  }

  engine::Weak<OpeningPresenter> presenter_;
  std::vector<int64_t> visited_;
};

// The row id stays at 2 while captions 2, 3 and 4 play, then jumps to 5, so 3 and 4 are not among
// the visited ids. The last id, 8, is one past the final row and marks the end of the script.
TEST_F(OpeningTest, FadeCaptionsFadeThenTheNextCutScene) {
  Play({{1, 1, "FadeIn", 1000, 0}, {2, 1, "Talk", 500, 500}, {3, 1, "Talk", 500, 500}, {4, 1, "Talk", 500, 500},
        {5, 1, "FadeOut", 1000, 0}, {6, 2, "FadeIn", 500, 0}, {7, 2, "Talk", 500, 500}});
  UntilPlaying();
  visited_ = {presenter_->openingDataPlayId};
  EXPECT_EQ(visited_[0], 1);
  // 58 frames are just short of the 60 that the 1000 ms fade takes; the next 4 cross its end.
  StepRecording(58);
  EXPECT_FALSE(CaptionShown(0)) << "still fading in";
  StepRecording(4);  // the fade's second is up
  EXPECT_EQ(presenter_->openingDataPlayId, 2);
  StepRecording(2);
  EXPECT_TRUE(CaptionShown(0));
  EXPECT_FALSE(CaptionShown(1));
  StepRecording(62);  // first caption: 0.5 s in, 0.5 s held
  EXPECT_TRUE(CaptionShown(1));
  EXPECT_TRUE(CaptionShown(0)) << "captions stay on screen together";
  // The two captions left need 2 x 60 = 120 frames; the other 10 are slack, too few to finish the
  // fade-out that follows.
  StepRecording(130);
  EXPECT_TRUE(CaptionShown(2));
  EXPECT_EQ(presenter_->openingDataPlayId, 5) << "the fade-out after the last caption";
  StepRecording(70);
  EXPECT_EQ(presenter_->openingSceneIndex, 2) << "the next cut-scene after the fade-out";
  EXPECT_FALSE(presenter_->IsStartShown());
  StepRecording(150);
  EXPECT_EQ((std::vector<int64_t>{1, 2, 5, 6, 7, 8}), visited_);
  EXPECT_FALSE(CaptionShown(1)) << "the second cut-scene has one caption";
  EXPECT_TRUE(presenter_->IsStartShown()) << "no third cut-scene";
}

// A fade between two Talk rows is passed over: the block takes rows 2 and 4, and the script goes
// on at 5.
TEST_F(OpeningTest, TalkRowsPlayAsOneBlockAndTheScriptResumesAfterTheLast) {
  Play({{1, 1, "FadeIn", 200, 0}, {2, 1, "Talk", 100, 100}, {3, 1, "FadeOut", 200, 0}, {4, 1, "Talk", 100, 100},
        {5, 1, "FadeIn", 200, 0}});
  UntilPlaying();
  visited_ = {presenter_->openingDataPlayId};
  StepRecording(240);
  EXPECT_EQ((std::vector<int64_t>{1, 2, 5, 6}), visited_) << "row 3 is never played";
  EXPECT_TRUE(CaptionShown(0) && CaptionShown(1));
  EXPECT_TRUE(presenter_->IsStartShown()) << "no cut-scene 2: Start, and the last picture stays";
  EXPECT_TRUE(presenter_->playOpeningScene);
}

TEST_F(OpeningTest, SkipShowsTheCaptionAtOnceAndCloseForThreeSeconds) {
  Play({{1, 1, "Talk", 1000, 1000}, {2, 1, "Talk", 1000, 1000}, {3, 1, "Talk", 1000, 1000}});
  UntilPlaying();
  // The first caption takes 120 frames, so the second is about 10 frames into its 60-frame fade
  // and its alpha is still far below 0.9.
  Step(130);  // the first caption ran its 2 s; the second fades in
  ASSERT_TRUE(CaptionShown(1));
  ASSERT_LT(CaptionAlpha(1), 0.9f);
  presenter_->OnClickSkipButton();
  EXPECT_FLOAT_EQ(CaptionAlpha(1), 1.f) << "the skipped caption shows fully";
  EXPECT_TRUE(presenter_->IsCloseShown());
  Step(2);
  EXPECT_TRUE(CaptionShown(2)) << "the third starts";
  Step(118);  // 2 s after the first skip, skip again: the 3 s start over
  presenter_->OnClickSkipButton();
  // 120 + 150 = 270 frames since the first skip, beyond its 180, so Close is still up only if the
  // second skip restarted the time. Another 40 make 190 since the second, and it is gone.
  Step(150);
  EXPECT_TRUE(presenter_->IsCloseShown()) << "4.5 s after the first skip, 2.5 s after the second";
  Step(40);
  EXPECT_FALSE(presenter_->IsCloseShown());
}

TEST_F(OpeningTest, SkipDuringAFadeOnlyShowsClose) {
  Play({{1, 1, "FadeIn", 2000, 0}, {2, 1, "Talk", 500, 500}});
  UntilPlaying();
  // Half a second into a two-second fade, so the skip surely falls inside it.
  Step(30);
  presenter_->OnClickSkipButton();
  EXPECT_TRUE(presenter_->IsCloseShown());
  EXPECT_EQ(presenter_->openingDataPlayId, 1);
  EXPECT_FALSE(CaptionShown(0));
  presenter_->Close();
  Step(2);
  EXPECT_EQ(engine::SceneManager::Get().ActiveScene(), "SceneMain");
}

// UntilPlaying would fail here, as the cut-scene never starts, so the test steps a fixed second
// instead.
TEST_F(OpeningTest, NoTalkRowsPlayNothingButSkipStillWorks) {
  Play({{1, 1, "FadeIn", 200, 0}, {2, 1, "FadeOut", 200, 0}});
  Step(60);
  EXPECT_FALSE(presenter_->playOpeningScene) << "no captions: the cut-scene does not load";
  EXPECT_FALSE(presenter_->IsStartShown());
  presenter_->OnClickSkipButton();
  EXPECT_TRUE(presenter_->IsCloseShown());
}

// Text before the # is ignored, and six digits mean full alpha. Eight digits carry alpha last: 80
// is 128, so 128/255, about 0.5. A missing #, a digit that is not hexadecimal or a wrong length
// gives black.
TEST_F(OpeningTest, FadeColours) {
  struct Case {
    const char* style;
    engine::Color colour;
  } cases[] = {
      {"#ff0000", {1, 0, 0, 1}}, {"x#00ff00", {0, 1, 0, 1}}, {"#0000ff80", {0, 0, 1, 128 / 255.f}},
      {"red", engine::Color::Black()}, {"", engine::Color::Black()}, {"#zzzzzz", engine::Color::Black()}, {"#12345", engine::Color::Black()},
  };
  for (const auto& c : cases) {
    const engine::Color got = OpeningFadeColor(c.style);
    EXPECT_NEAR(got.r, c.colour.r, 1e-3) << c.style;
    EXPECT_NEAR(got.g, c.colour.g, 1e-3) << c.style;
    EXPECT_NEAR(got.b, c.colour.b, 1e-3) << c.style;
    EXPECT_NEAR(got.a, c.colour.a, 1e-2) << c.style;
  }
}

}  // namespace
