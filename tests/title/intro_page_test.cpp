// The intro page against a real backend: the guest road from a cold start to the opening and,
// on the next start, straight to the lobby; refusals, input errors, error words, maintenance
// and updates.
#include <gtest/gtest.h>

#include "platform/engine/ui/rich_text.h"
#include "tests/title/title_fixture.h"

namespace {

using title_test::IntroTest;

TEST_F(IntroTest, GuestRoadToTheOpeningThenStraightToTheLobby) {
  Start();
  StartIntro();
  ASSERT_NE(Intro(), nullptr);
  EXPECT_TRUE(Login().IsLoginShown());
  ASSERT_TRUE(VersionPassed());
  EXPECT_EQ(ShownMessage(), "");
  // A leftover typed id must not end up as the guest account's id.
  Login().AccountInputField->SetText("staleid");

  ASSERT_TRUE(Press("GuestLoginButton"));
  EXPECT_TRUE(Intro()->isProgress);
  Step();
  ASSERT_TRUE(Until([&] { return Login().IsNicknameShown(); })) << "a new account has no nickname";
  EXPECT_FALSE(Login().IsLoginShown());
  EXPECT_EQ(BE().PatchStateValue(), PatchState::None) << "no patch before the nickname";

  Login().NicknameInputField->SetText("러너하나");
  ASSERT_TRUE(Press("NicknameButton"));
  // A second touch in the same frame, so while the request surely runs, with another name:
  // were it sent, it would win.
  Login().NicknameInputField->SetText("다른이름");
  ASSERT_TRUE(Press("NicknameButton"));
  ASSERT_TRUE(Until([&] { return StartShown(); })) << "patch, rows and ranking done";
  EXPECT_EQ(ShownMessage(), "");
  EXPECT_EQ(DataFacade::Account().loginData().NickName, "러너하나");
  EXPECT_EQ(DataFacade::Account().loginData().Id, "") << "the guest's own id, not the stale text of the id field";
  EXPECT_FALSE(DataFacade::Account().loginData().InDate.empty());
  EXPECT_FALSE(BE().LoadedCharts().empty()) << "charts patched from the backend";
  EXPECT_TRUE(Intro()->introView->IsBlinking());

  ASSERT_TRUE(Press("StartButton"));
  // A second touch in the same frame, while the opening flag is surely being written: were it
  // taken, the flag it sees set would lead past the opening to the lobby.
  ASSERT_TRUE(Press("StartButton"));
  ASSERT_TRUE(Until([&] { return engine::SceneManager::Get().ActiveScene() == "SceneOpening"; }));
  EXPECT_TRUE(DataFacade::Account().user().CheckFlag.Opening);

  // The next start signs in with the stored record by itself, and the opening was seen.
  engine::SceneManager::Get().LoadSceneNow("SceneIntro");
  Step(2);
  ASSERT_NE(Intro(), nullptr);
  ASSERT_TRUE(Until([&] { return StartShown(); }));
  EXPECT_FALSE(Login().IsNicknameShown());
  ASSERT_TRUE(Tap("StartButton"));
  ASSERT_TRUE(Until([&] { return engine::SceneManager::Get().ActiveScene() == "SceneMain"; }));
  EXPECT_EQ(quits, 0);
}

TEST_F(IntroTest, TypedIdErrorsAreShownAndSendNothing) {
  Start();
  StartIntro();
  ASSERT_TRUE(VersionPassed());
  Login().AccountInputField->SetText("ab_c");
  ASSERT_TRUE(Tap("LoginButton"));
  EXPECT_EQ(ShownMessage(), StrMeta::Get("MSG_LOGIN_ERR_ETC"));
  EXPECT_EQ(Login().LoginErrorLine->GetText(), StrMeta::Get("MSG_LOGIN_ERR_ETC"));
  EXPECT_TRUE(Login().IsLoginShown());
  EXPECT_FALSE(Intro()->isProgress);
  Step(90);
  EXPECT_EQ(BE().LoginStateValue(), LoginState::None) << "no request was made";
}

TEST_F(IntroTest, LimitedTypedIdSignInSaysTryLaterAndShowsThePanelAgain) {
  auto& be = Start();
  // Walk the id with wrong passwords until the service limits it.
  bool limited = false;
  for (int i = 0; i < 12 && !limited; ++i) {
    std::optional<LoginPacket> got;
    bool answered = false;
    be.Login(Page(), be_test::Rec("walkedid", i == 0 ? "" : "wrong-guess"), [&](const LoginPacket* p) {
      answered = true;
      if (p) got = *p;
    });
    ASSERT_TRUE(Until([&] { return answered; }));
    limited = got && got->StatusCode == "429";
  }
  ASSERT_TRUE(limited);

  StartIntro();
  ASSERT_TRUE(VersionPassed());
  Login().AccountInputField->SetText("walkedid");
  ASSERT_TRUE(Tap("LoginButton"));
  EXPECT_FALSE(Login().IsLoginShown()) << "hidden while the sign-in runs";
  Intro()->OnClickSignup();  // a second press is ignored
  ASSERT_TRUE(Until([&] { return !ShownMessage().empty(); }));
  EXPECT_EQ(Messages(), std::vector<std::string>{StrMeta::Get("MSG_SERVER_ERR_TRY_LATER")});
  EXPECT_TRUE(Login().IsLoginShown()) << "the refused sign-in gives the panel back";
  EXPECT_EQ(Login().AccountText(), "walkedid");
}

TEST_F(IntroTest, ErrorWordsWhenThePageOpens) {
  Start();
  IntroErrorMsg() = "Background";
  StartIntro();
  EXPECT_EQ(ShownMessage(), StrMeta::Get("MSG_SERVER_ERR_BACKGROUND"));
  EXPECT_EQ(IntroErrorMsg(), "");
  Answer(false);
  ASSERT_TRUE(VersionPassed());
  Intro()->OnClickSignupGuest();
  EXPECT_TRUE(Intro()->isProgress) << "the background word blocks nothing afterwards";

  // An operation name left by the failure path shows nothing when no flag is set.
  IntroErrorMsg() = "UpdateUserDB";
  engine::SceneManager::Get().LoadSceneNow("SceneIntro");
  Step(3);
  EXPECT_EQ(ShownMessage(), "");
  EXPECT_EQ(IntroErrorMsg(), "");
}

TEST_F(IntroTest, MaintenanceBlocksEveryLaterChoice) {
  Start();
  ASSERT_EQ(server_->Admin({"set-status", "2"}), 0);
  StartIntro();
  ASSERT_TRUE(Until([&] { return !ShownMessage().empty(); }));
  EXPECT_EQ(ShownMessage(), StrMeta::Get("MSG_SERVER_MAINTENANCE"));
  EXPECT_EQ(Dialog()->MessageView->txt_OkBtn->GetText(), "") << "EXIT only";
  Answer(false);
  EXPECT_EQ(quits, 1);
  ASSERT_EQ(server_->Admin({"set-status", "0"}), 0);
  Intro()->OnClickSignupGuest();
  EXPECT_EQ(ShownMessage(), StrMeta::Get("MSG_SERVER_MAINTENANCE_DO"));
  EXPECT_FALSE(Intro()->isProgress);
  Intro()->OnClickStart();
  EXPECT_NE(engine::SceneManager::Get().ActiveScene(), "SceneMain");
}

TEST_F(IntroTest, ChoiceUpdateLeadsToTheStoreAndThenBlocks) {
  Start();
  ASSERT_EQ(server_->Admin({"set-version", "9.0.0", "2"}), 0);
  StartIntro();
  ASSERT_TRUE(Until([&] { return !ShownMessage().empty(); }));
  ASSERT_EQ(server_->Admin({"set-version", "1.0.0", "1"}), 0);
  EXPECT_EQ(ShownMessage(), StrMeta::Get("MSG_VERSION_CHOICE_UPDATE"));
  Answer(true);  // PROGRESS
  ASSERT_EQ(openedLinks.size(), 1u);
  EXPECT_EQ(openedLinks[0], PopupIntro::StorePagePrefix + PopupIntro::PackageId);
  EXPECT_TRUE(BE().IsVersionForceUpdate);
  Intro()->OnClickSignupGuest();
  EXPECT_EQ(ShownMessage(), StrMeta::Get("MSG_SERVER_ERR_NEED_UPDATE"));
  EXPECT_FALSE(Intro()->isProgress);
}

TEST_F(IntroTest, StartupNoticeIsShownOnceAsPlainText) {
  Start();
  PopupIntro::startupNotice = "Your save was damaged <b>and</b> set aside.";
  StartIntro();
  EXPECT_EQ(ShownMessage(), engine::ui::EscapeRichText("Your save was damaged <b>and</b> set aside."));
  Answer(false);
  engine::SceneManager::Get().LoadSceneNow("SceneIntro");
  Step(3);
  EXPECT_EQ(ShownMessage(), "") << "told once per process";
}

}  // namespace
