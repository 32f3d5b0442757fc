// Sign-up, sign-in kinds, sessions and nicknames against a real skylatch-backend.
#include <gtest/gtest.h>

#include "platform/backend/client.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/sign_in_provider.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend::Client;
using backend::Result;
using backend_test::Await;
using backend_test::BackendProcess;

// All tests here share one server process and its database, so accounts and nicknames made by one
// test are still there for the next. Each test therefore uses its own ids and client names.
class AuthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new BackendProcess();
    ASSERT_TRUE(server_->Start());
  }
  static void TearDownTestSuite() {
    // Stop is called here for its exit code; the destructor also calls it, but drops the result.
    EXPECT_EQ(server_->Stop(), 0) << "server did not stop cleanly on SIGTERM";
    delete server_;
  }
  // The name picks the client's data directory. A second client with the same name finds what the
  // first one stored, which is how these tests imitate an app restart.
  std::unique_ptr<Client> NewClient(const std::string& name) {
    auto c = std::make_unique<Client>();
    EXPECT_TRUE(c->Initialize(server_->ClientSettingsFor(name)));
    return c;
  }
  // Await passes in the callback and returns the Result it was given, so an asynchronous call
  // reads like a plain one. The captured references stay valid because Await returns only
  // afterwards.
  Result SignUp(Client& c, const std::string& id, const std::string& pw) {
    return Await(c, [&](auto done) { c.CustomSignUp(id, pw, done); });
  }
  Result Login(Client& c, const std::string& id, const std::string& pw) {
    return Await(c, [&](auto done) { c.CustomLogin(id, pw, done); });
  }
  static BackendProcess* server_;
};
BackendProcess* AuthTest::server_ = nullptr;

TEST_F(AuthTest, SignUpThenSignInAndDuplicateId) {
  auto c = NewClient("custom");
  const Result up = SignUp(*c, "player-one", "prefix00player-one");
  ASSERT_TRUE(up.IsSuccess()) << up.ToString();
  EXPECT_EQ(up.StatusCode(), "201");
  // UserInDate serves as the account's identity in these tests: the same value after another
  // sign-in means the same account.
  const std::string in_date = c->UserInDate();
  EXPECT_FALSE(in_date.empty());

  const Result in = Login(*c, "player-one", "prefix00player-one");
  EXPECT_EQ(in.StatusCode(), "200");
  EXPECT_EQ(c->UserInDate(), in_date);

  // The password differs from the first sign-up, so the conflict comes from the id alone.
  const Result dup = SignUp(*c, "player-one", "another-password");
  EXPECT_FALSE(dup.IsSuccess());
  EXPECT_EQ(dup.StatusCode(), "409");
  EXPECT_FALSE(dup.ErrorCode().empty());

  // A wrong password and an unknown id get the same status, so the answer does not reveal which
  // ids exist. An empty id is a malformed request instead, hence 400.
  EXPECT_EQ(Login(*c, "player-one", "wrong").StatusCode(), "401");
  EXPECT_EQ(Login(*c, "nobody-here", "x").StatusCode(), "401");
  EXPECT_EQ(SignUp(*c, "", "x").StatusCode(), "400");
}

TEST_F(AuthTest, GuestIsOneAccountPerDeviceUntilTheServiceSaysItIsGone) {
  std::string first;
  {
    // The inner scope destroys this client before another one opens the same data directory.
    auto c = NewClient("guest-device");
    const Result r = Await(*c, [&](auto done) { c->GuestLogin(done); });
    ASSERT_EQ(r.StatusCode(), "201") << r.ToString();
    first = c->UserInDate();
    // 200 instead of 201 shows that the stored identity was used and no second account was made.
    EXPECT_EQ(Await(*c, [&](auto done) { c->GuestLogin(done); }).StatusCode(), "200");
    EXPECT_EQ(c->UserInDate(), first);
  }
  // The identity is kept on the device: a restarted client signs in to the same account.
  auto c = NewClient("guest-device");
  ASSERT_TRUE(c->HasGuestInfo());
  ASSERT_EQ(Await(*c, [&](auto done) { c->GuestLogin(done); }).StatusCode(), "200");
  EXPECT_EQ(c->UserInDate(), first);

  // The account is deleted by a separate admin process while the server keeps running, so the
  // client still holds an identity that the server no longer knows.
  ASSERT_EQ(server_->Admin({"delete-account", first}), 0);
  const Result gone = Await(*c, [&](auto done) { c->GuestLogin(done); });
  EXPECT_EQ(gone.StatusCode(), "401");
  EXPECT_TRUE(c->HasGuestInfo()) << "the client deletes the identity only when told to";
  // Until this call the stored identity keeps being refused; once it is gone, the next guest login
  // creates a new account and answers 201.
  c->DeleteGuestInfo();
  const Result fresh = Await(*c, [&](auto done) { c->GuestLogin(done); });
  EXPECT_EQ(fresh.StatusCode(), "201");
  EXPECT_NE(c->UserInDate(), first);
}

TEST_F(AuthTest, BlockedAccountGets403WithTheMessage) {
  auto c = NewClient("blocked");
  ASSERT_TRUE(SignUp(*c, "bad-actor", "pw-bad-actor").IsSuccess());
  ASSERT_EQ(server_->Admin({"block", "bad-actor"}), 0);

  // The password is right, so the 403 comes from the block and not from the credentials, which
  // would give 401.
  const Result r = Login(*c, "bad-actor", "pw-bad-actor");
  EXPECT_EQ(r.StatusCode(), "403");
  EXPECT_NE(r.Message().find("blocked user"), std::string::npos) << r.Message();

  auto g = NewClient("blocked-guest");
  ASSERT_TRUE(Await(*g, [&](auto done) { g->GuestLogin(done); }).IsSuccess());
  // A guest never chose an id, so the block names the account by its UserInDate.
  ASSERT_EQ(server_->Admin({"block", g->UserInDate()}), 0);
  const Result guest = Await(*g, [&](auto done) { g->GuestLogin(done); });
  EXPECT_EQ(guest.StatusCode(), "403");
  EXPECT_NE(guest.Message().find("blocked user"), std::string::npos);
}

TEST_F(AuthTest, NicknameRules) {
  auto a = NewClient("nick-a");
  auto b = NewClient("nick-b");
  ASSERT_TRUE(SignUp(*a, "nick-a", "pw").IsSuccess());
  ASSERT_TRUE(SignUp(*b, "nick-b", "pw").IsSuccess());

  const Result before = Await(*a, [&](auto done) { a->GetUserInfo(done); });
  ASSERT_TRUE(before.IsSuccess());
  // A new account has a null nickname, not an empty string.
  EXPECT_TRUE(before.ReturnValue()["row"]["nickname"].is_null());

  EXPECT_EQ(Await(*a, [&](auto d) { a->CreateNickname("Runner_01", d); }).StatusCode(), "200");
  // The name is well formed but already taken by the other account, so the answer is 409; the
  // malformed names below get 400.
  EXPECT_EQ(Await(*b, [&](auto d) { b->CreateNickname("Runner_01", d); }).StatusCode(), "409");

  // In order: empty, leading space, trailing space, a control character inside, and 21 letters,
  // one over the limit of twenty.
  const char* bad[] = {"", " leading", "trailing ", "tab\there", "abcdefghijklmnopqrstu"};
  for (const char* nick : bad) {
    EXPECT_EQ(Await(*b, [&](auto d) { b->CreateNickname(nick, d); }).StatusCode(), "400") << nick;
  }
  // Twenty characters of Hangul are twenty characters, not sixty bytes.
  EXPECT_EQ(Await(*b, [&](auto d) { b->CreateNickname("가나다라마바사아자차카타파하가나다라마바", d); })
                .StatusCode(),
            "200");

  const Result after = Await(*a, [&](auto done) { a->GetUserInfo(done); });
  EXPECT_EQ(after.ReturnValue()["row"]["nickname"], "Runner_01");
  EXPECT_EQ(a->UserNickname(), "Runner_01");
}

TEST_F(AuthTest, FederationTokensAreVerified) {
  auto c = NewClient("fed");
  backend::LocalSignInProvider google(*c, server_->Provider(backend::ProviderKind::GamesServices,
                                                            "profile-g1"));
  // Stays empty until the callback runs, so an answer that has not come yet can be told from a
  // failed one.
  std::optional<backend::SignInOutcome> outcome;
  google.SignIn({"email"}, [&](backend::SignInOutcome o, const std::string&) { outcome = o; });
  EXPECT_FALSE(outcome) << "a provider answers in a later Poll";
  ASSERT_TRUE(backend_test::PollUntil(*c, [&] { return outcome.has_value(); }));
  ASSERT_EQ(*outcome, backend::SignInOutcome::Success);

  // FederationLogin returns its Result directly, so it needs no Await.
  const Result first = c->FederationLogin(google.Token(), google.KindName());
  ASSERT_EQ(first.StatusCode(), "201") << first.ToString();
  const std::string in_date = c->UserInDate();
  EXPECT_EQ(c->FederationLogin(google.Token(), google.KindName()).StatusCode(), "200");
  EXPECT_EQ(c->UserInDate(), in_date);
  EXPECT_EQ(c->CheckUserInBackend(google.Token(), google.KindName()).StatusCode(), "200");

  // Signed with a key the server does not know.
  auto stranger = server_->Provider(backend::ProviderKind::GamesServices, "profile-g1");
  // Only the signing key changes. The profile is still the one that owns the account above, so the
  // refusal can come only from the signature.
  stranger.secret_key_hex = backend::GenerateSigningKeyPair().secret_key_hex;
  backend::LocalSignInProvider forged(*c, stranger);
  forged.SignIn({}, nullptr);
  EXPECT_EQ(c->FederationLogin(forged.Token(), "google").StatusCode(), "401");

  // A valid token altered after signing, a token of the other kind, and no token at all.
  std::string tampered = google.Token();
  // Changes one character a third of the way in, index 30 of a 90-character token. An A becomes B
  // and anything else becomes A, so the token is sure to differ.
  tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
  EXPECT_EQ(c->FederationLogin(tampered, "google").StatusCode(), "401");
  // The kind sent with a token matters as well: a genuine token is refused when presented under
  // the other kind.
  EXPECT_EQ(c->FederationLogin(google.Token(), "facebook").StatusCode(), "401");
  EXPECT_EQ(c->FederationLogin("", "google").StatusCode(), "400");
}

TEST_F(AuthTest, ProviderSwitchesFailAndCancel) {
  auto c = NewClient("switches");
  backend::LocalSignInProvider social(*c, server_->Provider(backend::ProviderKind::Social, "fb"));
  for (auto [mode, expected] :
       {std::pair{backend::LocalSignInProvider::Mode::Fail, backend::SignInOutcome::Failed},
        std::pair{backend::LocalSignInProvider::Mode::Cancel, backend::SignInOutcome::Cancelled}}) {
    social.SetMode(mode);
    // Declared inside the loop so that the second pass cannot be satisfied by the first one's
    // answer.
    std::optional<backend::SignInOutcome> outcome;
    social.SignIn({"public_profile", "email"},
                  [&](backend::SignInOutcome o, const std::string&) { outcome = o; });
    ASSERT_TRUE(backend_test::PollUntil(*c, [&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, expected);
    EXPECT_FALSE(social.IsSignedIn());
    EXPECT_TRUE(social.Token().empty());
  }
}

TEST_F(AuthTest, CustomAccountLinksToFederationAndUpdatesEmail) {
  auto c = NewClient("link");
  ASSERT_TRUE(SignUp(*c, "linker", "pw").IsSuccess());
  const std::string in_date = c->UserInDate();
  backend::LocalSignInProvider social(*c, server_->Provider(backend::ProviderKind::Social, "fb-7"));
  // No callback and no polling are needed here, because the token can be read as soon as SignIn
  // returns.
  social.SignIn({}, nullptr);
  const std::string token = social.Token();
  // The token is valid but belongs to no account yet, which gives 404 and not 401. This has to be
  // checked before the link is made.
  EXPECT_EQ(c->CheckUserInBackend(token, social.KindName()).StatusCode(), "404");
  EXPECT_EQ(Await(*c, [&](auto d) { c->ChangeCustomToFederation(token, "facebook", d); })
                .StatusCode(),
            "200");
  EXPECT_EQ(Await(*c, [&](auto d) { c->UpdateFederationEmail(token, "facebook", d); }).StatusCode(),
            "200");
  const Result info = Await(*c, [&](auto d) { c->GetUserInfo(d); });
  EXPECT_EQ(info.ReturnValue()["row"]["emailForFindPassword"], "fb-7@example.test");

  // The linked identity now signs in to the same account; a second account cannot take it.
  auto other = NewClient("link-other");
  // 200 and the same UserInDate show that the link leads to the existing account; an unlinked
  // identity would have been given a new one with 201.
  EXPECT_EQ(other->FederationLogin(token, "facebook").StatusCode(), "200");
  EXPECT_EQ(other->UserInDate(), in_date);
  auto third = NewClient("link-third");
  ASSERT_TRUE(SignUp(*third, "linker-2", "pw").IsSuccess());
  EXPECT_EQ(Await(*third, [&](auto d) { third->ChangeCustomToFederation(token, "facebook", d); })
                .StatusCode(),
            "409");
}

TEST_F(AuthTest, TokenSignInAndSignOut) {
  std::string in_date;
  {
    // The client goes away without logging out, so its token stays in the data directory for the
    // next one.
    auto c = NewClient("token");
    ASSERT_TRUE(SignUp(*c, "token-user", "pw").IsSuccess());
    in_date = c->UserInDate();
  }
  auto c = NewClient("token");
  ASSERT_TRUE(c->HasStoredToken());
  const Result again = Await(*c, [&](auto d) { c->TokenLogin(d); });
  ASSERT_EQ(again.StatusCode(), "200");
  EXPECT_EQ(c->UserInDate(), in_date);

  EXPECT_TRUE(Await(*c, [&](auto d) { c->Logout(d); }).IsSuccess());
  EXPECT_FALSE(c->HasStoredToken());
  // Logout ends the session as well as the stored token, so both an ordinary request and a token
  // login fail afterwards.
  EXPECT_EQ(Await(*c, [&](auto d) { c->GetUserInfo(d); }).StatusCode(), "401");
  EXPECT_FALSE(Await(*c, [&](auto d) { c->TokenLogin(d); }).IsSuccess());
}

TEST_F(AuthTest, ClientWithWrongSignatureKeyIsRefusedWithout401) {
  auto settings = server_->ClientSettingsFor("wrong-key");
  // The address and app id stay correct, so only the request signature can cause the refusal. The
  // 403 keeps it apart from the 401 that failed sign-ins get.
  settings.signature_key = backend::GenerateApplicationKey();
  Client c;
  ASSERT_TRUE(c.Initialize(settings));
  const Result r = Await(c, [&](auto d) { c.GuestLogin(d); });
  EXPECT_EQ(r.StatusCode(), "403");
}

}  // namespace
