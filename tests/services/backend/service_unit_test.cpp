// Request checks of the service in process, on an in-memory store.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/backend/crypto_util.h"
#include "platform/backend/protocol.h"
#include "platform/backend/request_signature.h"
#include "services/backend/admin.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

using backend_server::Json;
using backend_server::Request;

// Builds a request as a client would send it, signed with the keys in `s`. The signature covers
// the app id, time, nonce, method, path, authorization and body, so changing one of these
// afterwards spoils it. `remote_address` is not among them and may be replaced after signing.
Request SignedFor(const backend_server::Settings& s, const std::string& path,
                  const std::string& body, const std::string& token, int64_t skew = 0) {
  // `skew` is in whole seconds, like the time stamp. The same `now` goes out as text and into the
  // signature as a number, so the two agree.
  const int64_t now = backend_server::NowMs() / 1000 + skew;
  Request r;
  r.path = path;
  r.body = body;
  r.app_id = s.app_id;
  r.timestamp = std::to_string(now);
  // A new nonce per call makes two requests with equal bodies distinct. To send a replay, a test
  // hands the same Request object to Handle() twice.
  r.nonce = backend::NewNonce();
  r.remote_address = "192.0.2.1";
  // Set before signing because the header is part of what is signed. An empty token leaves the
  // header empty, as for a caller with no session.
  if (!token.empty()) r.authorization = "Bearer " + token;
  r.signature = backend::SignRequest(
      s.signature_key, {r.app_id, now, r.nonce, r.method, r.path, r.authorization, r.body});
  return r;
}

// Each call makes new random keys, so a test must sign with the same copy that it gave to the
// service. A second call would yield settings whose signatures that service refuses. The minimum
// password cost keeps sign-ups quick.
backend_server::Settings UnitSettings() {
  backend_server::Settings s;
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.password_cost = backend_server::PasswordCost::Min;
  return s;
}

// Runs one service on a private in-memory database, with the defaults seeded. `store_` is declared
// before `service_` because members are built in that order and the service is constructed from
// the store.
class ServiceUnit : public ::testing::Test {
 protected:
  ServiceUnit() : store_(":memory:"), service_(store_, UnitSettings()) { service_.SeedDefaults(); }
  // Takes the skew before the token, the reverse of SignedFor(), so a call with a token has to
  // pass a skew of 0 explicitly.
  Request Signed(const std::string& path, const std::string& body, int64_t skew = 0,
                 const std::string& token = "") {
    return SignedFor(service_.GetSettings(), path, body, token, skew);
  }
  backend_server::SqliteStore store_;
  backend_server::Service service_;
};

TEST_F(ServiceUnit, RequestsWithoutAValidApplicationSignatureAreRefused) {
  struct Case {
    const char* what;
    std::function<void(Request&)> spoil;
  };
  // Each case alters one property of an otherwise good request. The last one adds a bearer token
  // to a request signed without one, which shows that the absence of a session is signed too.
  const Case cases[] = {
      {"other app id", [](Request& r) { r.app_id = backend::GenerateApplicationKey(); }},
      {"no signature", [](Request& r) { r.signature.clear(); }},
      {"body changed after signing", [](Request& r) { r.body = "{\"x\":2}"; }},
      {"path changed after signing", [](Request& r) { r.path = backend::path::kServerStatus; }},
      {"timestamp not a number", [](Request& r) { r.timestamp = "12a"; }},
      {"timestamp changed after signing",
       [](Request& r) { r.timestamp = std::to_string(std::stoll(r.timestamp) - 1); }},
      {"nonce changed after signing", [](Request& r) { r.nonce = backend::NewNonce(); }},
      {"no nonce", [](Request& r) { r.nonce.clear(); }},
      {"method changed after signing", [](Request& r) { r.method = "PUT"; }},
      {"session token added after signing",
       [](Request& r) { r.authorization = "Bearer " + backend::RandomHex(32); }},
  };
  // The unspoiled request passes first, so the 403s below come from the spoiling and not from the
  // path or the body.
  EXPECT_EQ(service_.Handle(Signed(backend::path::kServerTime, "{\"x\":1}")).status, 200);
  for (const auto& k : cases) {
    // Signed anew for each case. A reused request would carry a nonce already seen, and its 403
    // could then mean a replay instead of the change under test.
    Request r = Signed(backend::path::kServerTime, "{\"x\":1}");
    k.spoil(r);
    EXPECT_EQ(service_.Handle(r).status, 403) << k.what;
  }
  // The accepted window is the clock skew setting either side of now, boundaries included.
  const int64_t w = service_.GetSettings().request_clock_skew_seconds;
  // The values stay clear of the exact edges because the clock may tick between signing and
  // checking. With -w + 1 one tick makes the stamp exactly w old, still accepted; with w + 2 one
  // tick leaves it w + 1 ahead, still refused.
  const std::pair<int64_t, int> window[] = {{-w - 2, 403}, {-w + 1, 200}, {w - 1, 200}, {w + 2, 403}};
  for (const auto& [skew, status] : window)
    EXPECT_EQ(service_.Handle(Signed(backend::path::kServerTime, "{}", skew)).status, status)
        << "skew " << skew;
}

TEST_F(ServiceUnit, ACapturedRequestIsAnsweredOnceAndItsReplaysRefused) {
  const auto up = service_.Handle(Signed(backend::path::kSignUp, R"({"id":"rp","password":"pw"})"));
  ASSERT_EQ(up.status, 201);
  const std::string token = up.body["access_token"];
  // Built once and kept: the same nonce, time stamp and signature go out four times, the first
  // accepted and the other three refused.
  const Request insert = Signed(backend::path::kTableInsert,
                                R"({"table":"UserInfo","row":{"Gold":1}})", 0, token);
  EXPECT_EQ(service_.Handle(insert).status, 201);
  for (int replay = 0; replay < 3; ++replay) {
    const auto again = service_.Handle(insert);
    EXPECT_EQ(again.status, 403) << "replay " << replay;
    // The message names both causes together, so the caller is not told which one applied.
    EXPECT_EQ(again.body.value("message", ""), "bad application id or request replayed");
  }
  // A sign-in captured on the way is no way in either.
  const Request login = Signed(backend::path::kLogin, R"({"id":"rp","password":"pw"})");
  EXPECT_EQ(service_.Handle(login).status, 200);
  EXPECT_EQ(service_.Handle(login).status, 403);
  // The select is signed afresh and so has its own nonce. One row in the table proves that the
  // refused inserts stopped before the write.
  const auto rows = service_.Handle(Signed(backend::path::kTableSelect,
                                           R"({"table":"UserInfo"})", 0, token));
  EXPECT_EQ(rows.body["rows"].size(), 1u) << "the replays wrote nothing";
}

TEST_F(ServiceUnit, BadBodiesAndSessionsAreRefused) {
  struct Case {
    const char* path;
    std::string body;
    int status;
  };
  // Together with the 5000 closing brackets in its case this is well-formed JSON, so the expected
  // 400 is about the nesting and not about the syntax.
  std::string deep(5000, '[');
  // All of these are properly signed, so they get past the signature check and each meets its own
  // refusal: 404 for an unknown path, 400 for a body that is malformed or has a wrong field, 401
  // for a missing session.
  const Case cases[] = {
      {"/v1/nowhere", "{}", 404},
      {backend::path::kServerTime, "not json", 400},
      {backend::path::kServerTime, "[1,2]", 400},
      {backend::path::kServerTime, "{\"a\":" + deep + std::string(5000, ']') + "}", 400},
      {backend::path::kLogin, "{\"id\":5,\"password\":\"x\"}", 400},
      {backend::path::kGuestLogin, "{\"guest_key\":\"zz\"}", 400},
      {backend::path::kUserInfo, "{}", 401},
  };
  for (const auto& k : cases) {
    const auto reply = service_.Handle(Signed(k.path, k.body));
    EXPECT_EQ(reply.status, k.status) << k.path << " " << k.body.substr(0, 40);
    // Clients can rely on the field being in the body of each of these refusals, whatever the
    // status.
    EXPECT_TRUE(reply.body.contains("errorCode"));
  }
  // A random token that no sign-in issued is answered like a missing one.
  EXPECT_EQ(service_.Handle(Signed(backend::path::kUserInfo, "{}", 0, backend::RandomHex(32))).status,
            401);
}

}  // namespace

namespace {

TEST(ServiceSessions, AnExpiredSessionIsRefusedWith401) {
  backend_server::SqliteStore store(":memory:");
  backend_server::Settings s;
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.password_cost = backend_server::PasswordCost::Min;
  // The shortest whole-second lifetime. The first user info call has to run within that second,
  // and the sleep of 1100 ms then goes safely past it.
  s.session_ttl_seconds = 1;
  backend_server::Service service(store, s);
  auto call = [&](const std::string& path, const std::string& body, const std::string& token) {
    return service.Handle(SignedFor(s, path, body, token));
  };
  const auto up = call(backend::path::kSignUp, R"({"id":"ttl","password":"pw"})", "");
  ASSERT_EQ(up.status, 201);
  const std::string token = up.body["access_token"];
  EXPECT_EQ(call(backend::path::kUserInfo, "{}", token).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(call(backend::path::kUserInfo, "{}", token).status, 401);
  // An expired token cannot be traded for a new one through the token sign-in either.
  EXPECT_EQ(call(backend::path::kTokenLogin, "{}", token).status, 401);
}

// The server keeps the sessions it checked lately in memory (here for a minute): a token signed
// out, or spent by a token sign-in, is still refused on the very next request.
TEST(ServiceSessions, ASignedOutOrSpentTokenIsRefusedOnTheVeryNextRequest) {
  for (const char* leave : {backend::path::kLogout, backend::path::kTokenLogin}) {
    // With entries held for a minute, ageing cannot explain a 401 within this test: signing out or
    // spending the token has to take effect on the held session itself.
    backend_server::SqliteStore store(":memory:", 64, 60000);
    // Taken once and shared by the service and the signing, since another UnitSettings() call
    // would give other keys.
    const auto s = UnitSettings();
    backend_server::Service service(store, s);
    auto call = [&](const std::string& path, const std::string& token) {
      return service.Handle(SignedFor(s, path, "{}", token));
    };
    const auto up = service.Handle(
        SignedFor(s, backend::path::kSignUp, R"({"id":"leaver","password":"pw"})", ""));
    ASSERT_EQ(up.status, 201);
    const std::string token = up.body["access_token"];
    ASSERT_EQ(call(backend::path::kUserInfo, token).status, 200) << leave;
    // Asked twice so that the session has already been checked, and can be held in memory, before
    // the token is given up.
    ASSERT_EQ(call(backend::path::kUserInfo, token).status, 200) << leave;
    const auto left = call(leave, token);
    ASSERT_EQ(left.status, 200) << leave;
    EXPECT_EQ(call(backend::path::kUserInfo, token).status, 401) << leave;
    // Applies to a reply that hands out a replacement token: the old one is refused while the new
    // one works at once.
    if (left.body.contains("access_token")) {
      EXPECT_EQ(call(backend::path::kUserInfo, left.body["access_token"]).status, 200) << leave;
    }
  }
}

// An admin block is written by another process straight into the database: a session this
// server holds in memory hears of it once its entry has aged (a fifth of a second here).
TEST(ServiceSessions, AnAdminBlockReachesASessionHeldInMemory) {
  // mkdtemp() replaces the trailing XXXXXX in place, so the template must be a writable string and
  // end in exactly those characters.
  std::string t = (std::filesystem::temp_directory_path() / "skylatch-block-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(t.data());
  {
    auto s = UnitSettings();
    // The admin command is given just the settings and finds the database through this path, so it
    // has to be a file: an in-memory database could not be shared with the command's own
    // connection.
    s.database = (dir / "backend.db").string();
    backend_server::SqliteStore store(s.database, 64, 200);
    backend_server::Service service(store, s);
    const auto up = service.Handle(
        SignedFor(s, backend::path::kSignUp, R"({"id":"blockee","password":"pw"})", ""));
    ASSERT_EQ(up.status, 201);
    const std::string token = up.body["access_token"];
    auto info = [&] { return service.Handle(SignedFor(s, backend::path::kUserInfo, "{}", token)); };
    // Brings the session into the server's memory before the block is written; without it the test
    // would not exercise a held entry.
    ASSERT_EQ(info().status, 200);
    std::ostringstream out, err;
    ASSERT_EQ(backend_server::RunAdminCommand(s, {"block", "blockee"}, out, err), 0) << err.str();
    // Only a hang guard: the entry ages in a fifth of a second.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 200;
    // Polls until the block shows. Every info() call signs a new request, so a 403 here is not a
    // replay refusal. If the guard runs out, status is still 200 and the check below fails.
    while (status == 200 && std::chrono::steady_clock::now() < guard) {
      status = info().status;
      if (status == 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Either status will do: what is pinned down is that the session stops working, not how the
    // refusal is worded.
    EXPECT_TRUE(status == 403 || status == 401) << status;
  }
  // The scope above has ended, so the store is destroyed before its directory is removed.
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A request captured before the service restarts is still refused after it: the nonces are kept
// in the database, each only as long as its time stamp is accepted.
TEST(ServiceNonces, AReplayCapturedBeforeARestartIsRefusedAfterIt) {
  std::string t = (std::filesystem::temp_directory_path() / "skylatch-nonces-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(t.data());
  const std::string db = (dir / "backend.db").string();
  // Declared outside the first service's scope and used for both: with other keys after the
  // restart the replay would fail on its signature, and the stored nonces would go untested.
  backend_server::Settings s;
  s.app_id = backend::GenerateApplicationKey();
  s.signature_key = backend::GenerateApplicationKey();
  s.password_cost = backend_server::PasswordCost::Min;
  // These outlive the first service so that requests signed before the restart can be sent after
  // it.
  Request insert, never_sent;
  std::string token;
  {
    backend_server::SqliteStore store(db);
    backend_server::Service service(store, s);
    const auto up = service.Handle(SignedFor(s, backend::path::kSignUp,
                                             R"({"id":"rs","password":"pw"})", ""));
    ASSERT_EQ(up.status, 201);
    token = up.body["access_token"];
    insert = SignedFor(s, backend::path::kTableInsert, R"({"table":"UserInfo","row":{"Gold":1}})",
                       token);
    EXPECT_EQ(service.Handle(insert).status, 201);
    // Signed before the restart but not handed over yet. Its later 201 shows that a nonce is
    // refused for having been seen, not for being older than the restart.
    never_sent = SignedFor(s, backend::path::kTableInsert,
                           R"({"table":"UserInfo","row":{"Gold":2}})", token);
  }
  // Opens the same file once the scope above has closed the first store. The token from before is
  // used again too, so the session must come from the database.
  backend_server::SqliteStore store(db);
  backend_server::Service service(store, s);
  const auto again = service.Handle(insert);
  EXPECT_EQ(again.status, 403);
  EXPECT_EQ(again.body.value("message", ""), "bad application id or request replayed");
  EXPECT_EQ(service.Handle(never_sent).status, 201) << "a request not seen before still passes";
  const auto rows = service.Handle(SignedFor(s, backend::path::kTableSelect,
                                             R"({"table":"UserInfo"})", token));
  // One row from the insert before the restart and one from never_sent; the replay added none.
  EXPECT_EQ(rows.body["rows"].size(), 2u);

  std::filesystem::remove_all(dir);
}

// RememberNonce() takes the nonce's second, its key and the first second of the window, and
// returns a callable that is run at once here. Nonces from before that first second are gone
// afterwards.
TEST(ServiceNonces, ANonceIsKeptUntilItsSecondLeavesTheWindow) {
  backend_server::SqliteStore store(":memory:");
  // Lists the keys of all stored nonces, sorted so that the comparisons do not depend on the order
  // in which the store returns them.
  auto kept = [&] {
    std::vector<uint64_t> keys;
    for (const auto& n : store.NoncesSince(0)) keys.push_back(n.second);
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  store.RememberNonce(1000, 7, 0)();
  store.RememberNonce(1001, 8, 1000)();  // the window starts at 1000: still in it
  EXPECT_EQ(kept(), (std::vector<uint64_t>{7, 8}));
  // The window now starts at 1001: key 7, from second 1000, falls out, while key 8, from exactly
  // 1001, stays.
  store.RememberNonce(1002, 9, 1001)();  // one second past
  EXPECT_EQ(kept(), (std::vector<uint64_t>{8, 9}));
  // The lower bound is inclusive: of seconds 1001 and 1002, just the nonce of 1002 is returned.
  EXPECT_EQ(store.NoncesSince(1002).size(), 1u);
}

}  // namespace

namespace {

// Holds every slot of the password checks (and of their queue) until Release().
class HeldChecks {
 public:
  // Starts one thread per slot, because Run() does not return until its check has finished and
  // these checks block until Release(). The threads use `checks` by reference, so it has to
  // outlive this object.
  HeldChecks(backend_server::PasswordChecks& checks, int slots) {
    for (int i = 0; i < slots; ++i) {
      threads_.emplace_back([&] {
        checks.Run([&] {
          std::unique_lock lock(mutex_);
          ++held_;
          // Wakes Running(). One condition variable serves two different waits, so notify_all is
          // needed: notify_one could wake a waiter whose own condition is still false.
          cv_.notify_all();
          // Waiting gives the mutex up, which lets the other held checks enter and be counted. The
          // predicate covers spurious wake-ups and a release that came before the wait.
          cv_.wait(lock, [&] { return released_; });
        });
      });
    }
  }
  // Waits until `n` checks are running (a hang guard only).
  bool Running(int n) {
    // Returns false when 30 seconds pass first, so callers assert on the result before relying on
    // the slots being taken.
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(30), [&] { return held_ >= n; });
  }
  void Release() {
    {
      // The flag changes under the mutex so that no check can miss it between testing the
      // predicate and going to sleep. The lock is dropped before the joins, because the woken
      // checks need it to leave their wait.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
    // An empty list tells the destructor that the release has already been done.
    threads_.clear();
  }
  // Covers a test that leaves early through a failed ASSERT: destroying a std::thread that is
  // still joinable would terminate the program.
  ~HeldChecks() {
    if (!threads_.empty()) Release();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  // Counts the checks that have started and is not lowered when they end.
  int held_ = 0;
  bool released_ = false;
  std::vector<std::thread> threads_;
};

TEST(PasswordChecks, AtMostSoManyRunAndSoManyWaitThenTheRestAreTurnedAway) {
  // Two may run and one may wait, so the fourth check, arriving while the first two are held, is
  // the one turned away.
  backend_server::PasswordChecks checks(2, 1);
  HeldChecks running(checks, 2);
  ASSERT_TRUE(running.Running(2));
  // The queue's one place: this check waits for a turn, then runs.
  bool queued_ran = false;
  // `queued_ran` is a plain bool written by this thread. It is read only after join(), which makes
  // that read well ordered.
  std::thread queued([&] { EXPECT_TRUE(checks.Run([&] { queued_ran = true; })); });
  // Polls for about 30 seconds at most, until the thread has really taken the place in the queue;
  // trying the next check sooner could let that one take it.
  for (int i = 0; i < 30000 && checks.Waiting() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // FAIL() returns from the test, so the thread has to be joined first. The slots are released
  // before that, since the queued check may still be waiting for one.
  if (checks.Waiting() != 1) {
    running.Release();
    queued.join();
    FAIL() << "the queued check never waited";
  }
  // One past the queue: turned away at once, without running.
  bool ran = false;
  EXPECT_FALSE(checks.Run([&] { ran = true; }));
  EXPECT_FALSE(ran);
  running.Release();
  queued.join();
  EXPECT_TRUE(queued_ran);
  // The two held checks and the queued one; the refused check is not counted.
  EXPECT_EQ(checks.Ran(), 3u);
}

// Allows one password check at a time and no queue, so a single held check makes the next one
// busy. Three failed sign-ins for an id from one address are tolerated before the limit applies.
class ServicePasswords : public ::testing::Test {
 protected:
  ServicePasswords() : store_(":memory:"), service_(store_, MakeSettings()) {}
  static backend_server::Settings MakeSettings() {
    backend_server::Settings s;
    s.app_id = backend::GenerateApplicationKey();
    s.signature_key = backend::GenerateApplicationKey();
    s.password_cost = backend_server::PasswordCost::Min;
    s.password_checks_at_once = 1;
    s.password_checks_queued = 0;
    s.sign_in_failures_per_id = 3;
    return s;
  }
  backend_server::Reply Call(const std::string& path, const std::string& body,
                             const std::string& from = "192.0.2.1") {
    Request r = SignedFor(service_.GetSettings(), path, body, "");
    r.remote_address = from;  // not signed: the server takes it from the connection
    return service_.Handle(r);
  }
  backend_server::SqliteStore store_;
  backend_server::Service service_;
};

TEST_F(ServicePasswords, SignInsPastTheChecksAtOnceHearBusyWithRetryAfter) {
  ASSERT_EQ(Call(backend::path::kSignUp, R"({"id":"owner","password":"right"})").status, 201);
  // Occupies the only slot directly through the service's own PasswordChecks, without sending a
  // request.
  HeldChecks held(service_.Passwords(), 1);
  ASSERT_TRUE(held.Running(1));
  for (const char* path : {backend::path::kLogin, backend::path::kSignUp}) {
    // No account has the id owner2, yet the sign-in hears busy and not 401: the lack of a free
    // slot is reported before the id or password is judged.
    const auto busy = Call(path, R"({"id":"owner2","password":"right"})");
    EXPECT_EQ(busy.status, 503) << path;
    EXPECT_EQ(busy.retry_after_seconds, 1) << path;
  }
  held.Release();
  EXPECT_EQ(Call(backend::path::kLogin, R"({"id":"owner","password":"right"})").status, 200);
}

TEST_F(ServicePasswords, AnUnknownIdIsCheckedLikeAWrongPassword) {
  ASSERT_EQ(Call(backend::path::kSignUp, R"({"id":"known","password":"right"})").status, 201);
  struct Case {
    const char* what;
    const char* body;
    int status;
  };
  // The two failures concern different ids and stay below the limit of three, so no case is
  // answered with 429.
  const Case cases[] = {
      {"wrong password", R"({"id":"known","password":"wrong"})", 401},
      {"unknown id", R"({"id":"nobody","password":"wrong"})", 401},
      {"right password", R"({"id":"known","password":"right"})", 200},
  };
  for (const auto& k : cases) {
    // Compared as a difference because the counter runs on across the cases. One check for the
    // unknown id too means that neither the status nor the hashing work reveals whether an id
    // exists.
    const uint64_t before = service_.Passwords().Ran();
    EXPECT_EQ(Call(backend::path::kLogin, k.body).status, k.status) << k.what;
    EXPECT_EQ(service_.Passwords().Ran(), before + 1) << k.what << ": one password check";
  }
}

TEST_F(ServicePasswords, AGuesserSlowsOnlyItselfAndTheOwnerStillSignsIn) {
  ASSERT_EQ(Call(backend::path::kSignUp, R"({"id":"owned","password":"right"})", "192.0.2.50").status,
            201);
  const std::string guess = R"({"id":"owned","password":"guess"})";
  // Uses up exactly the three failures allowed; the fourth attempt gets 429 instead of 401.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Call(backend::path::kLogin, guess, "198.51.100.9").status, 401) << i;
  const auto limited = Call(backend::path::kLogin, guess, "198.51.100.9");
  EXPECT_EQ(limited.status, 429) << "one past the failures of that id from that address";
  EXPECT_GT(limited.retry_after_seconds, 0);
  // The owner, elsewhere, is not locked out by someone else's guesses.
  EXPECT_EQ(Call(backend::path::kLogin, R"({"id":"owned","password":"right"})", "192.0.2.50").status,
            200);
}

}  // namespace

namespace {

// Gives each account a budget of 1 MiB (1 << 20 bytes) for replies in flight, small enough for a
// few large rows to come near it.
class ServiceBudget : public ::testing::Test {
 protected:
  ServiceBudget() : store_(":memory:"), service_(store_, MakeSettings()) {}
  static backend_server::Settings MakeSettings() {
    backend_server::Settings s;
    s.app_id = backend::GenerateApplicationKey();
    s.signature_key = backend::GenerateApplicationKey();
    s.password_cost = backend_server::PasswordCost::Min;
    s.account_bytes_in_flight = 1 << 20;
    return s;
  }
  // The id is pasted into the JSON unescaped, so it must hold no quotes or backslashes. A reply
  // without a token gives an empty string.
  std::string SignUp(const std::string& id) {
    const auto up = service_.Handle(
        SignedFor(service_.GetSettings(), backend::path::kSignUp,
                  R"({"id":")" + id + R"(","password":"pw"})", ""));
    return up.body.value("access_token", "");
  }
  backend_server::Reply Call(const std::string& path, const std::string& body,
                             const std::string& token) {
    return service_.Handle(SignedFor(service_.GetSettings(), path, body, token));
  }
  backend_server::SqliteStore store_;
  backend_server::Service service_;
};

TEST_F(ServiceBudget, AnAccountsReadsPastItsBudgetAreTurnedAwayAndOthersReadOn) {
  const std::string large = SignUp("large"), other = SignUp("other");
  const std::string blob(200 * 1024, 'x');
  constexpr int kRows = 4;  // 800 KiB: streamed, and within the budget alone
  for (int i = 0; i < kRows; ++i)
    ASSERT_EQ(Call(backend::path::kTableInsert,
                   R"({"table":"CharacterInfo","row":{"Slot":)" + std::to_string(i) +
                       R"(,"Blob":")" + blob + R"("}})",
                   large)
                  .status,
              201);
  ASSERT_EQ(Call(backend::path::kTableInsert, R"({"table":"UserInfo","row":{"Gold":1}})", other)
                .status,
            201);
  const std::string all = R"({"table":"CharacterInfo","limit":100})";
  // The budget is kept per numeric account id, not per sign-in name, so the id is looked up in the
  // store.
  const int64_t large_id = store_.AccountByCustomId("large", nullptr)->id;
  {
    // Alone, the account reads everything it keeps, written as it is made; the bytes stay
    // held while the reply is being written.
    const auto alone = Call(backend::path::kTableSelect, all, large);
    ASSERT_EQ(alone.status, 200);
    EXPECT_TRUE(static_cast<bool>(alone.stream)) << "a large reply is written row by row";
    // The four blobs alone are 819200 bytes, and the names and other values of the rows come on
    // top. This is checked before Text() writes the reply out.
    EXPECT_GT(service_.Budget().HeldBy(large_id), kRows * 200 * 1024);
    const Json rows = Json::parse(alone.Text())["rows"];
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
    for (int i = 0; i < kRows; ++i) {
      // Selected values come back tagged with their type, and numbers as text: slot 0 reads
      // {"N":"0"}.
      EXPECT_EQ(rows[static_cast<size_t>(i)]["Slot"], Json({{"N", std::to_string(i)}}));
      EXPECT_EQ(rows[static_cast<size_t>(i)]["Blob"], Json({{"S", blob}}));
    }
  }
  EXPECT_EQ(service_.Budget().HeldBy(large_id), 0) << "a written reply gives its bytes back";
  // Another of its requests holding the account's large-read turn: this read needs it too.
  {
    backend_server::AccountBudget::Hold elsewhere(service_.Budget(), large_id);
    // Takes 946176 of the 1048576 bytes, leaving 102400. The read of over 800 KiB does not fit in
    // that and finds the large-read turn taken, hence 503.
    ASSERT_TRUE(elsewhere.Take((1 << 20) - 100 * 1024));
    const auto busy = Call(backend::path::kTableSelect, all, large);
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.retry_after_seconds, 1);
    const auto others = Call(backend::path::kTableSelect, R"({"table":"UserInfo"})", other);
    EXPECT_EQ(others.status, 200);
    EXPECT_EQ(others.body["rows"].size(), 1u);
  }
  // The Hold gave its bytes and the turn back at the end of its scope, so the same read passes
  // again.
  EXPECT_EQ(Call(backend::path::kTableSelect, all, large).status, 200) << "once the other ended";
}

TEST(AccountBudget, SmallSharesWithinTheBudgetAndOneLargeReadAtATime) {
  // Take() adds to what a Hold already has. Going past the share of 100, or taking the account
  // past 800 in total, needs the account's single large-read turn.
  backend_server::AccountBudget budget(800);  // shares of 100
  {
    backend_server::AccountBudget::Hold large(budget, 7);
    EXPECT_TRUE(large.Take(100)) << "exactly its share";
    EXPECT_TRUE(large.Take(1)) << "one past it: the large-read turn, free";
    EXPECT_TRUE(large.Take(5000)) << "the large read may hold all the account keeps";
    backend_server::AccountBudget::Hold second(budget, 7);
    // One byte is well within this Hold's own share, but the account already holds 100 + 1 + 5000
    // = 5101 of its 800.
    EXPECT_FALSE(second.Take(1)) << "the account is past its budget and its turn is taken";
    backend_server::AccountBudget::Hold other_account(budget, 8);
    EXPECT_TRUE(other_account.Take(800)) << "another account has its own turn";
  }
  EXPECT_EQ(budget.HeldBy(7), 0);
  // Small shares up to the budget; a share past it needs the turn, then nobody else gets it.
  std::vector<std::unique_ptr<backend_server::AccountBudget::Hold>> shares;
  for (int i = 0; i < 8; ++i) {
    // Kept behind pointers so that all eight can be destroyed midway by clear() while `past` and
    // `after` live on.
    shares.push_back(std::make_unique<backend_server::AccountBudget::Hold>(budget, 9));
    EXPECT_TRUE(shares.back()->Take(100)) << i;
  }
  EXPECT_EQ(budget.HeldBy(9), 800) << "exactly at the budget";
  // Neither holds anything until its Take(). The first brings the account to 801 and gets the free
  // turn; the second would need the same turn.
  backend_server::AccountBudget::Hold past(budget, 9), after(budget, 9);
  EXPECT_TRUE(past.Take(1)) << "one past the budget takes the turn";
  EXPECT_FALSE(after.Take(1)) << "and the next is refused";
  shares.clear();
  // The byte of `past` is all that remains: the shares returned theirs when destroyed, and the
  // refused Take() added nothing.
  EXPECT_EQ(budget.HeldBy(9), 1);
}

}  // namespace
