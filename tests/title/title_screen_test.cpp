// The title screens drawn offscreen in Korean and English against a real backend: the intro
// with its sign-in panel, the panel with an input error, the nickname panel with its error
// line and the touch-to-start screen. The frames are kept under
// $SKYLATCH_BUILD_DIR/screenshots/.
#include <gtest/gtest.h>

#include "client/data/pref.h"
#include "client/title/opening_presenter.h"
#include "tests/platform/engine/render/screen_util.h"
#include "tests/title/title_fixture.h"

namespace {

using testutil::Near;
using testutil::Rgba;

class TitleScreenTest : public title_test::IntroTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    IntroTest::SetUp();
    Pref::SetInt("PREF_LANGUAGE", GetParam());  // the intro scene reads the language from the options
    StrMeta::SetLang(GetParam());
  }
  std::string Lang() const { return GetParam() == 23 ? "kor" : "eng"; }
  // Pixels that read as the error line's light red.
  int RedPixels(float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 2)
      for (float x = x0; x < x1; x += 2) {
        const Rgba p = screen_.At(x, y);
        n += p.r > 180 && p.g < 190 && p.b < 200 && p.r > p.g + 40;
      }
    return n;
  }
  testutil::Screen screen_;
};

TEST_P(TitleScreenTest, IntroSignInAndNickname) {
  Start();
  StartIntro();
  ASSERT_TRUE(VersionPassed());
  Step(10);
  screen_.Render();
  screen_.Save("title_intro_" + Lang());
  // The sign-in panel (centred 350 below the middle): navy inside its rim.
  const Rgba panel = screen_.At(110, 500);
  EXPECT_TRUE(Near(panel, {18, 28, 60, 255}, 22)) << panel.r << "," << panel.g << "," << panel.b;
  const Rgba guest = screen_.At(250, 220), signIn = screen_.At(250, 785);
  EXPECT_GT(guest.g, guest.r + 20) << "green guest button";
  EXPECT_GT(signIn.b, 150) << "blue sign-in button";
  EXPECT_GT(screen_.CountNot(screen_.At(100, 1700), 200, 1530, 880, 1660), 300) << "the logo's name";
  EXPECT_GT(screen_.CountNot(panel, 250, 1380, 830, 1400), 20) << "the subtitle";
  EXPECT_GT(screen_.CountNot(guest, 380, 200, 800, 240), 40) << "the guest label";

  // A typed id with a character the rule refuses: the message, then the panel's error line.
  Login().AccountInputField->SetText("ab_c");
  ASSERT_TRUE(Tap("LoginButton"));
  ASSERT_FALSE(ShownMessage().empty());
  Step(12);
  screen_.Render();
  screen_.Save("title_signin_error_dialog_" + Lang());
  Answer(true);
  Answer(false);
  Step(2);
  screen_.Render();
  screen_.Save("title_signin_error_" + Lang());
  EXPECT_GT(RedPixels(200, 675, 880, 712), 30) << "the error line";

  // Guest sign-in of a new account: the nickname panel; a one-syllable nickname is refused.
  ASSERT_TRUE(Tap("GuestLoginButton"));
  ASSERT_TRUE(Until([&] { return Login().IsNicknameShown(); }));
  Login().NicknameInputField->SetText("가");
  ASSERT_TRUE(Tap("NicknameButton"));
  ASSERT_EQ(ShownMessage(), StrMeta::Get("MSG_LOGIN_ERR_LESS"));
  Answer(false);
  Step(2);
  screen_.Render();
  screen_.Save("title_nickname_" + Lang());
  const Rgba nick = screen_.At(110, 900);
  EXPECT_TRUE(Near(nick, {18, 28, 60, 255}, 22)) << nick.r << "," << nick.g << "," << nick.b;
  EXPECT_GT(RedPixels(200, 718, 880, 755), 30) << "the nickname's error line";
  EXPECT_GT(screen_.CountNot(nick, 200, 1030, 880, 1070), 60) << "the title";

  Login().NicknameInputField->SetText(GetParam() == 23 ? "밤의러너" : "NightRunner");
  ASSERT_TRUE(Tap("NicknameButton"));
  ASSERT_TRUE(Until([&] { return StartShown(); }));
  Step(30);
  screen_.Render();
  screen_.Save("title_start_" + Lang());
  EXPECT_GT(screen_.CountNot(screen_.At(100, 330), 200, 300, 880, 360), 80) << "touch to start";
}

// The authored opening: the first cut-scene with its captions, then the last with Start.
TEST_P(TitleScreenTest, OpeningCutScenes) {
  Start();  // the authored charts, the opening's among them
  RegisterScenes();
  RegisterTitle();
  engine::SceneManager::Get().LoadSceneNow("SceneOpening");
  Step();
  auto* presenter = engine::GameObject::FindInWorld("SceneOpeningView")->GetComponent<OpeningPresenter>();
  ASSERT_NE(presenter, nullptr);
  ASSERT_TRUE(Until([&] { return presenter->openingDataPlayId == 4; }));  // both captions played, fading out
  screen_.Render();
  screen_.Save("title_opening_1_" + Lang());
  EXPECT_GT(screen_.CountNot(screen_.At(540, 100), 100, 560, 980, 640), 200) << "the first caption";
  ASSERT_TRUE(Until([&] {  // the second picture with its second caption in full
    const auto& captions = presenter->textView->openingTextComponentList;
    OpeningTextComponent* c = captions.size() > 1 ? captions[1].Get() : nullptr;
    return presenter->openingSceneIndex == 2 && c && c->IsShown() && c->text->GetColor().a > 0.99f;  // the designed white
  }));
  screen_.Render();
  screen_.Save("title_opening_2_" + Lang());
  ASSERT_TRUE(Until([&] { return presenter->IsStartShown(); }));
  Step(30);
  screen_.Render();
  screen_.Save("title_opening_end_" + Lang());
  const Rgba start = screen_.At(330, 280);
  EXPECT_GT(start.b, 150) << "the Start button";
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleScreenTest, ::testing::Values(23, 10),
                         [](const auto& row) { return row.param == 23 ? std::string("Korean") : std::string("English"); });

}  // namespace
