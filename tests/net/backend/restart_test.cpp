// The game's data survives a backend killed with SIGKILL during a run of writes, its restart,
// and a restart of the client: nothing acknowledged is lost, nothing is doubled.
#include <csignal>

#include "tests/net/backend/backend_client_fixture.h"

namespace {

using be_test::BackendClientTest;

class RestartTest : public BackendClientTest {
 protected:
  int32_t StoredCoin() {
    const auto rows = Rows("UserInfo");
    EXPECT_EQ(rows.size(), 1u);
    UserDB u;
    if (!rows.empty()) from_json(ordered_json::parse(rows[0].dump()), u);
    return u.Inventory.GetCoin();
  }
};

TEST_F(RestartTest, AcknowledgedWritesSurviveAKilledServerAndAClientRestart) {
  backend_test::BackendProcess server;
  ASSERT_TRUE(server.Start());
  UseServer(&server, "restart");
  Start();
  const LoginPacket record = SignIn("restart-id");
  ASSERT_TRUE(CreateUserDB(record));
  AccountData& account = DataFacade::Account();
  const int32_t start = account.Coin();
  const size_t characters = account.characters.size();
  const size_t cards = account.user().Cards.size();

  // A run of currency writes; the server dies after a few are acknowledged.
  constexpr int kWrites = 40;
  int answered = 0, acknowledged = 0;
  for (int i = 0; i < kWrites; ++i)
    account.AddCoin(10, [&](bool ok) {
      ++answered;
      acknowledged += ok ? 10 : 0;
    });
  ASSERT_TRUE(Until([&] { return acknowledged >= 30; }));
  server.Kill();
  ASSERT_TRUE(Until([&] { return answered == kWrites; }));
  ASSERT_LT(acknowledged, kWrites * 10) << "the kill came during the run";
  EXPECT_EQ(account.Coin(), start + acknowledged) << "every unacknowledged change was taken back";

  ASSERT_TRUE(server.Restart());
  RestartClient();
  const LoginPacket again = SignIn("restart-id");
  EXPECT_EQ(again.InDate, record.InDate);
  ASSERT_TRUE(CreateUserDB(again));
  AccountData& reloaded = DataFacade::Account();
  const int32_t stored = StoredCoin();
  // The write in flight at the kill may have been stored before its answer was lost: at most
  // that one amount beyond what was acknowledged, never less.
  EXPECT_TRUE(stored == start + acknowledged || stored == start + acknowledged + 10)
      << "stored " << stored << ", acknowledged " << start + acknowledged;
  EXPECT_EQ(reloaded.Coin(), stored);
  EXPECT_EQ(reloaded.characters.size(), characters);
  EXPECT_EQ(Rows("CharacterInfo").size(), characters);
  EXPECT_EQ(reloaded.user().Cards.size(), cards);

  // Writing goes on against the restarted server.
  std::optional<bool> ok;
  reloaded.AddCoin(5, [&](bool b) { ok = b; });
  ASSERT_TRUE(Until([&] { return ok.has_value(); }));
  EXPECT_TRUE(*ok);
  EXPECT_EQ(StoredCoin(), stored + 5);
}

}  // namespace
