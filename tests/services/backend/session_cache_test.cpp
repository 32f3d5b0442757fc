// The sessions the store keeps in memory: served without the database, dropped by every change
// of their session or account, aged out for what another process changes, bounded in entries.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/backend/crypto_util.h"
#include "services/backend/service.h"
#include "services/backend/session_cache.h"
#include "services/backend/sqlite_store.h"

namespace {

using backend_server::Account;
using backend_server::NewAccount;
using backend_server::SqliteStore;

constexpr int64_t kHour = 3600 * 1000;

class SessionCacheStore : public ::testing::Test {
 protected:
  SessionCacheStore() {
    std::string t = (std::filesystem::temp_directory_path() / "skylatch-sessions-XXXXXX").string();
    dir_ = mkdtemp(t.data());
  }
  ~SessionCacheStore() override { std::filesystem::remove_all(dir_); }
  std::string Db() const { return (dir_ / "backend.db").string(); }
  static int64_t SignedUp(SqliteStore& store, const std::string& id, const std::string& token) {
    NewAccount n;
    n.in_date = backend::RandomHex(12);
    n.login_type = "custom";
    n.custom_id = id;
    n.created_ms = 1;
    Account a;
    EXPECT_EQ(store.CreateAccount(n, &a), backend_server::WriteStatus::Ok);
    store.AddSession(backend::HashSecret(token), a.id, backend_server::NowMs() + 100 * kHour);
    return a.id;
  }
  std::filesystem::path dir_;
};

// Each change this store makes is seen by the next check of the session at once, although
// the cache would keep the entry for a minute.
TEST_F(SessionCacheStore, EveryChangeOfASessionOrItsAccountIsSeenAtOnce) {
  struct Case {
    const char* what;
    std::function<void(SqliteStore&, int64_t account, const std::string& token_hash)> change;
    std::function<bool(const std::optional<Account>&)> seen;
  };
  const auto gone = [](const std::optional<Account>& a) { return !a.has_value(); };
  const Case cases[] = {
      {"sign-out", [](SqliteStore& s, int64_t, const std::string& t) { s.RemoveSession(t); }, gone},
      {"all sessions ended", [](SqliteStore& s, int64_t a, const std::string&) { s.RemoveSessionsOf(a); },
       gone},
      {"blocked", [](SqliteStore& s, int64_t a, const std::string&) { s.SetBlocked(a, true); },
       [](const std::optional<Account>& a) { return a && a->blocked; }},
      {"deleted", [](SqliteStore& s, int64_t a, const std::string&) { s.MarkDeleted(a); },
       [](const std::optional<Account>& a) { return a && a->deleted; }},
      {"nickname", [](SqliteStore& s, int64_t a, const std::string&) { s.SetNickname(a, "Nick"); },
       [](const std::optional<Account>& a) { return a && a->nickname == "Nick"; }},
      {"federation", [](SqliteStore& s, int64_t a, const std::string&) { s.LinkFederation(a, "google", "sub", "e@x"); },
       [](const std::optional<Account>& a) { return a && a->federation_subject == "sub"; }},
      {"e-mail", [](SqliteStore& s, int64_t a, const std::string&) { s.SetEmail(a, "new@x"); },
       [](const std::optional<Account>& a) { return a && a->email == "new@x"; }},
  };
  SqliteStore store(Db(), 64, 60000);
  int n = 0;
  for (const auto& k : cases) {
    const std::string token = "token-" + std::to_string(++n);
    const std::string hash = backend::HashSecret(token);
    const int64_t id = SignedUp(store, "user-" + std::to_string(n), token);
    const int64_t now = backend_server::NowMs();
    ASSERT_TRUE(store.SessionOwner(hash, now).has_value()) << k.what;
    ASSERT_FALSE(k.seen(store.SessionOwner(hash, now))) << k.what << ": seen before the change";
    k.change(store, id, hash);
    EXPECT_TRUE(k.seen(store.SessionOwner(hash, now))) << k.what;
  }
}

// Another process (an admin command on the same database) is seen once the entry has aged:
// with no age at once; with a minute, not before the minute is over (those checks read no
// database) and at its end.
TEST_F(SessionCacheStore, AnotherProcesssChangeIsSeenOnceTheEntryHasAged) {
  struct Case {
    int64_t max_age_ms;
    bool seen_at_once;
  };
  const Case cases[] = {{0, true}, {60000, false}};
  int n = 0;
  for (const auto& k : cases) {
    SqliteStore server(Db(), 64, k.max_age_ms);
    const std::string token = "token-" + std::to_string(++n);
    const std::string hash = backend::HashSecret(token);
    const int64_t id = SignedUp(server, "user-" + std::to_string(n), token);
    const int64_t checked_at = backend_server::NowMs();
    ASSERT_TRUE(server.SessionOwner(hash, checked_at).has_value());
    {
      SqliteStore admin(Db(), 64, k.max_age_ms);
      admin.SetBlocked(id, true);
      admin.RemoveSessionsOf(id);
    }
    const int64_t last_fresh = checked_at + std::max<int64_t>(k.max_age_ms - 1, 0);
    EXPECT_EQ(!server.SessionOwner(hash, last_fresh).has_value(), k.seen_at_once) << k.max_age_ms;
    EXPECT_FALSE(server.SessionOwner(hash, checked_at + k.max_age_ms).has_value()) << k.max_age_ms;
  }
}

TEST(SessionCache, KeepsAtMostItsCapacityTheOldestGoingFirst) {
  for (const size_t capacity : {size_t{1}, size_t{3}}) {
    backend_server::SessionCache cache(capacity, 60000);
    Account a;
    for (size_t i = 0; i <= capacity; ++i) {
      a.id = static_cast<int64_t>(i + 1);
      cache.Put("t" + std::to_string(i), a, kHour, 0, cache.Generation());
    }
    EXPECT_FALSE(cache.Find("t0", 0).has_value()) << capacity << ": the oldest goes past the capacity";
    for (size_t i = 1; i <= capacity; ++i)
      EXPECT_TRUE(cache.Find("t" + std::to_string(i), 0).has_value()) << capacity << " " << i;
  }
}

// Sessions that come and go (a token sign-in spends one and makes the next) behind one that
// stays fresh: what they leave queued is bounded by the capacity, not by how many came.
TEST(SessionCache, SessionsThatComeAndGoLeaveABoundedQueue) {
  constexpr size_t kCapacity = 4;
  backend_server::SessionCache cache(kCapacity, 60000);
  Account a;
  a.id = 1;
  cache.Put("stays", a, kHour, 0, cache.Generation());
  for (int i = 0; i < 1000; ++i) {
    const std::string token = "spent-" + std::to_string(i);
    cache.Put(token, a, kHour, 0, cache.Generation());
    cache.Forget(token);
  }
  EXPECT_LE(cache.Queued(), 2 * kCapacity + 1);
  EXPECT_TRUE(cache.Find("stays", 0).has_value());
}

TEST(SessionCache, AReadTakenBeforeAChangeIsNotKeptAfterIt) {
  backend_server::SessionCache cache(8, 60000);
  Account a;
  a.id = 7;
  const uint64_t before = cache.Generation();
  cache.ForgetAccount(7);  // the change lands while the read is on its way
  cache.Put("t", a, kHour, 0, before);
  EXPECT_FALSE(cache.Find("t", 0).has_value());
  cache.Put("t", a, kHour, 0, cache.Generation());
  EXPECT_TRUE(cache.Find("t", 0).has_value());
  EXPECT_FALSE(cache.Find("t", kHour).has_value()) << "the session's own expiry holds";
}

}  // namespace
