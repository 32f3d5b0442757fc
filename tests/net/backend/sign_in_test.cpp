// Sign-in kinds, sign-up, the user record and its retries against a real skylatch-backend.
#include "client/data/const.h"
#include "tests/net/backend/backend_client_fixture.h"

#include "client/net/backend/network_analytics.h"
#include "platform/backend/analytics_client.h"

namespace {

using be_test::BackendClientTest;

class SignInTest : public BackendClientTest {
 protected:
  // Runs one sign-in operation; the record it answered, or none for null; `answered` tells.
  template <class Start>
  std::optional<LoginPacket> Run(Start start, bool* answered = nullptr, double seconds = 20.0) {
    bool got = false;
    std::optional<LoginPacket> out;
    start([&](const LoginPacket* r) {
      got = true;
      if (r) out = *r;
    });
    Until([&] { return got; }, seconds);
    if (answered) *answered = got;
    EXPECT_TRUE(got || answered) << "no completion";
    return out;
  }
};

TEST_F(SignInTest, CustomIdSignsUpOnceThenSignsIn) {
  auto& be = Start();
  // An empty id starts nothing.
  bool called = false;
  be.Login(Page(), LoginPacket{}, [&](const LoginPacket*) { called = true; });
  Step(90);
  EXPECT_FALSE(called);
  EXPECT_EQ(be.LoginStateValue(), LoginState::None);
  EXPECT_FALSE(be.IsBusy());

  // A new id: the login is refused, the sign-up made, and the login runs again.
  auto first = Run([&](auto done) { be.Login(Page(), be_test::Rec("fresh-id"), done); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ErrorCode, "");
  EXPECT_EQ(be.LoginStateValue(), LoginState::LoginSuccess);
  EXPECT_EQ(first->Password, "") << "the formed password never enters the record";
  EXPECT_EQ(ToString(*first).find("test-pfx"), std::string::npos);

  // The same id from another device signs in to the same account (the id alone suffices).
  std::string firstInDate = be.Client()->UserInDate();
  auto again = Run([&](auto done) { be.Login(Page(), be_test::Rec("fresh-id"), done); });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ErrorCode, "");
  EXPECT_EQ(be.Client()->UserInDate(), firstInDate);

  // The id with another password: login refused, sign-up refused as a duplicate.
  LoginPacket other = be_test::Rec("fresh-id", "another-password");
  auto dup = Run([&](auto done) { be.Login(Page(), other, done); });
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup->StatusCode, "409");
  EXPECT_FALSE(dup->ErrorCode.empty());
  EXPECT_EQ(be.LoginStateValue(), LoginState::Fail);
}

TEST_F(SignInTest, UnreachableServiceIsAFailureNotASignUp) {
  // A client that cannot initialise (no port) answers every request with a failure.
  auto s = *NetworkBEManager::clientSettings;
  s.port = 0;
  NetworkBEManager::clientSettings = s;
  auto& be = Start();
  EXPECT_FALSE(be.IsInit());
  auto r = Run([&](auto done) { be.Login(Page(), be_test::Rec("nobody"), done); });
  ASSERT_TRUE(r);
  EXPECT_EQ(r->StatusCode, "0");
  EXPECT_EQ(be.LoginStateValue(), LoginState::Fail) << "no sign-up was tried (state Create would stay)";
  EXPECT_FALSE(be.IsBusy());
  EXPECT_FALSE(Run([&](auto done) { be.LoginGuest(Page(), done); }));
  EXPECT_EQ(be.LoginStateValue(), LoginState::None);
}

TEST_F(SignInTest, GuestIdentityIsDeletedOnlyWhenTheAccountIsGone) {
  auto& be = Start();
  ASSERT_TRUE(Run([&](auto done) { be.LoginGuest(Page(), done); }));
  EXPECT_EQ(NetworkBEManager::MyLoginType, LoginType::Guest);
  const std::string account = be.Client()->UserInDate();
  ASSERT_TRUE(be.Client()->HasGuestInfo());

  // The account is deleted on the service: the identity goes and a new guest account is made.
  ASSERT_EQ(server_->Admin({"delete-account", account}), 0);
  ASSERT_TRUE(Run([&](auto done) { be.LoginGuest(Page(), done); }));
  EXPECT_NE(be.Client()->UserInDate(), account);

  // A refusal that is not "account gone" (a blocked account here) keeps the identity.
  const std::string second = be.Client()->UserInDate();
  ASSERT_EQ(server_->Admin({"block", second}), 0);
  bool answered = false;
  Run([&](auto done) { be.LoginGuest(Page(), done); }, &answered, 2.0);
  EXPECT_FALSE(answered) << "a blocked account only gets the dialog";
  EXPECT_TRUE(be.IsBusy());
  EXPECT_TRUE(be.Client()->HasGuestInfo());
}

TEST_F(SignInTest, FederationSignInsAndProviderFailure) {
  auto& be = Start();
  ASSERT_TRUE(Run([&](auto done) { be.LoginGoogle(Page(), done); }));
  EXPECT_EQ(NetworkBEManager::MyLoginType, LoginType::Google);
  ASSERT_TRUE(Run([&](auto done) { be.LoginFacebook(Page(), done); }));
  EXPECT_EQ(NetworkBEManager::MyLoginType, LoginType::Facebook);

  be.GoogleProvider()->SignOut();
  be.GoogleProvider()->SetMode(backend::LocalSignInProvider::Mode::Cancel);
  EXPECT_FALSE(Run([&](auto done) { be.LoginGoogle(Page(), done); }));
  EXPECT_EQ(be.LoginStateValue(), LoginState::None);
  EXPECT_FALSE(be.IsBusy());
}

TEST_F(SignInTest, RetriesEndInAFailureThatIsReported) {
  auto& be = Start();
  // Past the attempt limit a sign-in completes with null instead of leaving the page busy.
  for (int i = 0; i < Const::MAX_LOGIN_COUNT; ++i) EXPECT_FALSE(be.CheckRetry(true)) << i;
  bool answered = false;
  EXPECT_FALSE(Run([&](auto done) { be.LoginGuest(Page(), done, /*retry=*/true); }, &answered));
  EXPECT_TRUE(answered);
  EXPECT_FALSE(be.IsBusy());
}

TEST_F(SignInTest, UserRecordNicknameAndItsRetries) {
  auto& be = Start();
  // Signed out, the read is refused with 401: three retries for the whole process, then null.
  bool answered = false;
  EXPECT_FALSE(Run([&](auto done) { be.UserInfo(Page(), LoginPacket{}, done); }, &answered));
  EXPECT_TRUE(answered);
  EXPECT_EQ(be.RetryCount(), 3);
  EXPECT_FALSE(Run([&](auto done) { be.UserInfo(Page(), LoginPacket{}, done); }));
  EXPECT_EQ(be.RetryCount(), 3) << "a later 401 is not retried";

  auto login = Run([&](auto done) { be.Login(Page(), be_test::Rec("nick-id"), done); });
  ASSERT_TRUE(login);
  auto info = Run([&](auto done) { be.UserInfo(Page(), *login, done); });
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ErrorCode, "201") << "no nickname yet";
  EXPECT_FALSE(info->InDate.empty());
  EXPECT_EQ(be.LoginStateValue(), LoginState::UserInfoSuccess);

  LoginPacket named = *info;
  named.NickName = "Night Owl";
  auto set = Run([&](auto done) { be.SetNickName(Page(), named, done); });
  ASSERT_TRUE(set);
  EXPECT_EQ(set->ErrorCode, "");
  named.NickName = "";  // refused: the record carries a code, so it never reads as created
  auto bad = Run([&](auto done) { be.SetNickName(Page(), named, done); });
  ASSERT_TRUE(bad);
  EXPECT_NE(bad->ErrorCode, "");
  info->ErrorCode.clear();
  auto reread = Run([&](auto done) { be.UserInfo(Page(), *info, done); });
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->NickName, "Night Owl");
  EXPECT_EQ(reread->ErrorCode, "");
}

TEST_F(SignInTest, AccountLinkReportsOneOutcome) {
  auto& be = Start();
  ASSERT_TRUE(Run([&](auto done) { be.LoginGuest(Page(), done); }));
  int outcomes = 0;
  bool success = false;
  be.CustomToFederation(Page(), FederationType::Google, [&](FederationType, bool ok, const std::string&) {
    ++outcomes;
    success = ok;
  });
  Until([&] { return outcomes > 0; });
  Step(30);
  EXPECT_EQ(outcomes, 1);
  EXPECT_TRUE(success);
  EXPECT_EQ(NetworkBEManager::MyLoginType, LoginType::Google);
  EXPECT_FALSE(be.Client()->HasGuestInfo());

  int platform = 0;
  be.CustomToFederation(Page(), FederationType::Platform, [&](FederationType, bool ok, const std::string&) {
    ++platform;
    EXPECT_FALSE(ok);
  });
  Until([&] { return platform > 0; });
  EXPECT_EQ(platform, 1);
}

TEST_F(SignInTest, CompletionsOfADestroyedPageAreDropped) {
  auto& be = Start();
  engine::GameObject* page = Page("Doomed");
  bool ran = false;
  be.ServerCheck(page, [&](const ServerStatusPacket*) { ran = true; });
  engine::GameObject::Destroy(page);
  bool other = false;
  be.ServerCheck(Page(), [&](const ServerStatusPacket*) { other = true; });
  ASSERT_TRUE(Until([&] { return other; }));
  Step(5);
  EXPECT_FALSE(ran);
}

TEST_F(SignInTest, WalkingAnIdIsLimitedAndReportedAsTryLater) {
  auto& be = Start();
  ASSERT_TRUE(Run([&](auto done) { be.Login(Page(), be_test::Rec("walked-id"), done); }));
  // Wrong passwords against a known id: refused, then limited by the service. The limited
  // answer is a failure the page can show ("try later"), never a sign-up attempt.
  std::optional<LoginPacket> last;
  int tries = 0;
  for (; tries < 12; ++tries) {
    last = Run([&](auto done) { be.Login(Page(), be_test::Rec("walked-id", "wrong-guess"), done); });
    ASSERT_TRUE(last);
    if (last->StatusCode == "429") break;
    EXPECT_EQ(be.LoginStateValue(), LoginState::Fail);
  }
  ASSERT_LT(tries, 12) << "the service never limited the id";
  EXPECT_GT(tries, 0) << "the first wrong guess is an ordinary refusal";
  EXPECT_FALSE(last->ErrorCode.empty());
  EXPECT_EQ(be.LoginStateValue(), LoginState::Fail);
  EXPECT_FALSE(be.IsBusy());
}

TEST_F(SignInTest, AnalyticsEventsAreDroppedUntilTheServiceIsKnownAvailable) {
  auto& be = Start();
  ASSERT_TRUE(Run([&](auto done) { be.LoginGuest(Page(), done); }));
  backend::AnalyticsClient analytics(*be.Client());
  EXPECT_FALSE(analytics.LogEvent("EndGameTimer")) << "no check has run yet";
  analytics.Init();
  ASSERT_TRUE(Until([&] { return analytics.CheckDone(); }));
  EXPECT_TRUE(analytics.IsAvailable());
  EXPECT_TRUE(analytics.LogEvent("EquipCard", NetworkAnalytics::EquipCardParameters({10100101, 10100102})));
}

}  // namespace
