// Purchases and box openings against a real backend that is killed with SIGKILL in the middle
// of a run and started again: what the restarted client reads back is the start plus exactly
// the acknowledged purchases (and at most the one whose answer the kill cut off).
#include <numeric>

#include "client/data/meta_data_manager.h"
#include "client/shop/popup_sub_option.h"
#include "client/shop/shop_purchase.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using be_test::BackendClientTest;
using R = ShopPurchase::Result;

struct Effect {
  int64_t gold = 0, exp = 0;
  size_t bought = 0;
  bool operator==(const Effect&) const = default;
  Effect operator+(const Effect& o) const { return {gold + o.gold, exp + o.exp, bought + o.bought}; }
};
std::ostream& operator<<(std::ostream& o, const Effect& e) {
  return o << "gold " << e.gold << " exp " << e.exp << " bought " << e.bought;
}

Effect Of(const UserDB& u) {
  Effect e;
  e.gold = u.Inventory.Gold;
  for (const auto& c : u.Cards) e.exp += c.Level.Exp;
  e.bought = u.DailyGoods.myBuyDailyGoodsList.size();
  return e;
}

class ShopRestartTest : public BackendClientTest {
 protected:
  UserDB Stored() {
    const auto rows = Rows("UserInfo");
    EXPECT_EQ(rows.size(), 1u);
    UserDB u;
    if (!rows.empty()) from_json(ordered_json::parse(rows[0].dump()), u);
    return u;
  }
};

TEST_F(ShopRestartTest, StoredAccountBalancesWithAcknowledgedPurchasesAcrossAKill) {
  backend_test::BackendProcess server;
  ASSERT_TRUE(server.Start());
  UseServer(&server, "shop-restart");
  Start();
  const LoginPacket record = SignIn("shop-restart-id");
  ASSERT_TRUE(CreateUserDB(record));
  AccountData& account = DataFacade::Account();
  const Effect start = Of(account.user());
  ShopPurchase shop(*FacadeManager::Meta, account);

  // Free offers and free boxes only, so nothing waits for an earlier answer and many writes are
  // in flight when the server dies.
  constexpr int kOps = 60;
  std::vector<std::optional<Effect>> effects(kOps);
  std::vector<std::optional<bool>> answers(kOps);
  for (int i = 0; i < kOps; ++i) {
    auto done = [&, i](R r, const std::vector<RewardElementDB>& got) {
      Effect e;
      for (const auto& g : got) {
        if (g.RewardType == RewardType::Coin) e.gold += g.Amount;
        if (g.RewardType == RewardType::Card && account.GetMyCardDB(g.RewardId)) e.exp += g.Amount;
      }
      e.bought = i % 2 == 0 ? 1 : 0;
      effects[i] = e;
      answers[i] = r == R::Done;
    };
    R r;
    if (i % 2 == 0) {
      ShopData offer;
      offer.itemCategory = ItemCategory::Daily;
      offer.itemType = ItemType::Coin;
      offer.priceType = PriceType::Coin;
      offer.amount = 70;
      offer.instanceID = offer.num = 1000 + i;
      r = shop.BuyItem(offer, done);
    } else {
      r = shop.OpenBox("ShopBoxNormal", ThemaType::None, PriceType::None, 0, {}, done);
    }
    ASSERT_EQ(r, R::Done) << i;
  }
  ASSERT_TRUE(Until([&] { return std::count(answers.begin(), answers.end(), std::optional<bool>(true)) >= 15; }));
  server.Kill();
  ASSERT_TRUE(Until([&] { return std::count(answers.begin(), answers.end(), std::nullopt) == 0; }, 90.0));
  Effect acknowledged = start;
  int firstLost = -1;
  for (int i = 0; i < kOps; ++i) {
    if (*answers[i]) {
      ASSERT_EQ(firstLost, -1) << "writes answer in the order sent: nothing acknowledged after a loss";
      acknowledged = acknowledged + *effects[i];
    } else if (firstLost < 0) {
      firstLost = i;
    }
  }
  ASSERT_GE(firstLost, 0) << "the kill came during the run";
  EXPECT_EQ(Of(account.user()), acknowledged) << "every unacknowledged purchase was taken back";

  ASSERT_TRUE(server.Restart());
  RestartClient();
  const LoginPacket again = SignIn("shop-restart-id");
  ASSERT_TRUE(CreateUserDB(again));
  const Effect stored = Of(Stored());
  // The write in flight at the kill may have been stored before its answer was lost.
  EXPECT_TRUE(stored == acknowledged || stored == acknowledged + *effects[firstLost])
      << "stored " << stored << ", acknowledged " << acknowledged;
  EXPECT_EQ(Of(DataFacade::Account().user()), stored) << "the restarted client shows what the backend holds";

  // Purchases go on against the restarted server.
  ShopPurchase after(*FacadeManager::Meta, DataFacade::Account());
  std::optional<R> last;
  ASSERT_EQ(after.OpenBox("ShopBoxNormal", ThemaType::None, PriceType::None, 0, {},
                          [&](R r, const std::vector<RewardElementDB>&) { last = r; }),
            R::Done);
  ASSERT_TRUE(Until([&] { return last.has_value(); }));
  EXPECT_EQ(*last, R::Done);
  EXPECT_EQ(Of(Stored()), Of(DataFacade::Account().user()));
}

// Signing out lets the charts go only once the service said yes: with the server gone the
// lobby keeps working; with it back, the charts are emptied and the id forgotten.
TEST_F(ShopRestartTest, ChartsAreLetGoOnlyAfterTheServiceSignedThePlayerOut) {
  backend_test::BackendProcess server;
  ASSERT_TRUE(server.Start());
  UseServer(&server, "shop-signout");
  Start();
  SignIn("shop-signout-id");
  const size_t cards = FacadeManager::Meta->Card->GetAllCharacterAllCards().size();
  ASSERT_GT(cards, 0u);
  auto* option = engine::GameObject::Create("Option")->AddComponent<PopupSubOption>();
  server.Kill();
  option->Logout();
  EXPECT_TRUE(option->InProgress());
  option->Logout();  // a second tap while the first is under way does nothing
  ASSERT_TRUE(Until([&] { return !option->InProgress(); }, 60.0));
  EXPECT_EQ(FacadeManager::Meta->Card->GetAllCharacterAllCards().size(), cards) << "a failed sign-out keeps the charts";
  EXPECT_FALSE(DataFacade::Account().loginData().Id.empty());

  ASSERT_TRUE(server.Restart());
  option->Logout();
  ASSERT_TRUE(Until([&] { return !option->InProgress(); }, 60.0));
  EXPECT_TRUE(FacadeManager::Meta->Card->GetAllCharacterAllCards().empty());
  EXPECT_TRUE(DataFacade::Account().loginData().Id.empty());
}

}  // namespace
