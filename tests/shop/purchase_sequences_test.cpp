// A thousand random purchase sequences against a backend that answers writes late, in the order
// sent, and refuses chosen ones: afterwards the account holds exactly its start plus what the
// acknowledged purchases reported, and the backend stored the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "client/shop/daily_check_model.h"
#include "client/shop/shop_purchase.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::ShopWorld;
using R = ShopPurchase::Result;

// A snapshot of the account's totals that can be compared field by field. Dia is kept both split
// and as a sum, because a purchase may draw on either kind and only the sum can be predicted.
struct Ledger {
  int64_t gold = 0, freeDia = 0, costDia = 0, dia = 0;
  std::map<int64_t, int64_t> exp;
  std::vector<int64_t> bought;
  size_t packages = 0;
};

Ledger Of(const UserDB& u) {
  Ledger l;
  l.gold = u.Inventory.Gold;
  l.freeDia = u.Inventory.FreeDiamond;
  l.costDia = u.Inventory.CostDiamond;
  l.dia = u.Inventory.GetDiamond();
  for (const auto& c : u.Cards) l.exp[c.CardId] = c.Level.Exp;
  l.bought = u.DailyGoods.myBuyDailyGoodsList;
  // Sorted, so the order in which purchases were acknowledged does not matter while a duplicate
  // would still show.
  std::sort(l.bought.begin(), l.bought.end());
  l.packages = u.Inventory.Rewards.size();
  return l;
}

class PurchaseSequencesTest : public ShopWorld {
 protected:
  ShopData Item(ItemCategory category, ItemType type, int32_t price, PriceType priceType, int32_t amount, int64_t num,
                int64_t instance, const char* chance = "Shop") {
    ShopData s;
    s.itemCategory = category;
    s.itemType = type;
    s.price = price;
    s.priceType = priceType;
    s.amount = amount;
    s.num = num;
    s.instanceID = instance;
    s.chanceName = chance;
    return s;
  }
};

// Each sequence starts from a reset account, mixes purchases with late answers, then compares
// three views: the expected ledger built from the callbacks, the account, and the last state the
// backend stored.
TEST_F(PurchaseSequencesTest, CurrencyAndItemsAlwaysBalanceWithWhatTheBackendStored) {
  // The fixed seed makes a failure repeatable: the sequence number in the message leads to the
  // same purchases on the next run.
  std::mt19937 rng(20261227);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  RandomBoxDraws draws;
  // max is exclusive, and an empty range returns min without using up a random number.
  draws.pick = [&](int min, int max) { return max > min ? min + static_cast<int>(rng() % (max - min)) : min; };
  draws.percent = [&] { return static_cast<float>(rng() % 10001) / 100.f; };
  int done = 0, refused = 0;
  for (int sequence = 0; sequence < 1000; ++sequence) {
    ResetAccount();
    // Writes now wait in held until the test answers them. Clearing held and stored keeps the
    // previous sequence out of this one; an empty stored then means that no write has been
    // accepted yet.
    be.autoAnswer = false;
    be.held.clear();
    be.stored.reset();
    RewardPackageDB package;
    package.InstantId = 900 + sequence;
    package.ReceiveThemaType = ThemaType::Ellie;
    // Added before the starting snapshot, so it counts as part of the start. Its id, 900 +
    // sequence, is the one the victory box case opens, so at most one such opening can succeed in
    // a sequence.
    account->user().Inventory.AddPackage(package);
    const Ledger start = Of(account->user());
    Ledger expect = start;
    ShopPurchase shop(meta, *account, draws);
    auto credit = [&expect](const std::vector<RewardElementDB>& got) {
      for (const auto& e : got) {
        if (e.RewardType == RewardType::Coin) expect.gold += e.Amount;
        if (e.RewardType == RewardType::FreeDia) expect.freeDia += e.Amount;
        // The count check skips cards the ledger does not hold; without it, operator[] would add
        // an entry that the account's card list lacks.
        if (e.RewardType == RewardType::Card && expect.exp.count(e.RewardId)) expect.exp[e.RewardId] += e.Amount;
      }
    };
    // Reported success is booked with its price; a free dia spend is booked on the total.
    auto book = [&](int32_t gold, int32_t dia, std::vector<RewardElementDB> given, bool paidDia, int64_t bought,
                    bool removesPackage) {
      // The arguments are copied because the callback may run long after book has returned, when
      // the write is answered. What stays captured by reference, such as expect and credit, lives
      // until the sequence ends.
      return [&, gold, dia, given, paidDia, bought, removesPackage](R r, const std::vector<RewardElementDB>& got) {
        // A refusal books nothing, so any trace it leaves in the account shows up as a mismatch at
        // the end.
        if (r != R::Done) {
          ++refused;
          return;
        }
        ++done;
        expect.gold -= gold;
        expect.dia -= dia;
        // Dia bought for gold counts as paid dia. Otherwise the known goods are credited or, for
        // boxes with random contents and so an empty given, whatever the purchase reported.
        if (paidDia) expect.costDia += given.front().Amount;
        else credit(given.empty() ? got : given);
        if (bought) expect.bought.push_back(bought);
        if (removesPackage) --expect.packages;
      };
    };
    const int steps = 4 + static_cast<int>(rng() % 12);
    for (int step = 0; step < steps; ++step) {
      // Only three ids occur per sequence: in sequence 2 they are 201, 202 and 203, so steps 0 and
      // 3 offer the same one. This provokes repeated purchases of an offer, also while the first
      // is unanswered. Card offers add 50 to stay apart from the gold ones.
      const int64_t instance = 1 + 100 * sequence + step % 3;  // the same offer now and then
      switch (rng() % 7) {
        case 0: {
          const int32_t price = static_cast<int32_t>(rng() % 80);
          shop.BuyItem(Item(ItemCategory::Coin, ItemType::Coin, price, PriceType::Dia, 500, 1, 0),
                       book(0, price, {{1, RewardType::Coin, 500, {}}}, false, 0, false));
          break;
        }
        case 1: {
          // A price of 0 is possible and changes the expectation: the dia then counts as free, not
          // paid.
          const int32_t price = static_cast<int32_t>(rng() % 700);
          shop.BuyItem(Item(ItemCategory::Dia, ItemType::Dia, price, PriceType::Coin, 10, 2, 0),
                       book(price, 0, {{1, RewardType::FreeDia, 10, {}}}, price > 0, 0, false));
          break;
        }
        case 2:
          shop.BuyItem(Item(ItemCategory::Daily, ItemType::Coin, 0, PriceType::Coin, 70, instance, instance),
                       book(0, 0, {{1, RewardType::Coin, 70, {}}}, false, instance, false));
          break;
        case 3: {
          const int64_t card = lobby_test::EllieCard(1 + static_cast<int>(rng() % 12));
          shop.BuyItem(Item(ItemCategory::Daily, ItemType::CardPack, 120, PriceType::Coin, 9, card, instance + 50),
                       book(120, 0, {{card, RewardType::Card, 9, {}}}, false, instance + 50, false));
          break;
        }
        case 4: {
          const bool dia = chance(50);
          const int32_t price = static_cast<int32_t>(rng() % 60);
          shop.BuyItem(Item(ItemCategory::ThemaBox, dia ? ItemType::NormalBox : ItemType::RewardBox, price,
                            dia ? PriceType::Dia : PriceType::Coin, 1, 3, 0, chance(10) ? "Empty" : "Shop"),
                       book(dia ? 0 : price, dia ? price : 0, {}, false, 0, false));
          break;
        }
        case 5: {
          const int32_t price = static_cast<int32_t>(rng() % 20);
          // A successful opening also takes the package away, which the last argument books.
          shop.OpenVictoryBox(900 + sequence, "Victory", price, book(0, price, {}, false, 0, true));
          break;
        }
        default:
          shop.BuyItem(Item(ItemCategory::ElementBox_Shiny, ItemType::PremiumBox, 10, PriceType::Dia, 1, 4, 0),
                       book(0, 10, {}, false, 0, false));
          break;
      }
      while (!be.held.empty() && chance(40)) be.AnswerNext(!chance(30));
    }
    // Answers what is still held, refusing about three in ten, until AnswerNext reports that
    // nothing is left. The work happens in the condition, so the body is empty.
    while (be.AnswerNext(!chance(30))) {
    }
    std::sort(expect.bought.begin(), expect.bought.end());
    const Ledger now = Of(account->user());
    // If every write was refused the backend stored nothing, and its state is still the start.
    const Ledger stored = be.stored ? Of(*be.stored) : start;
    ASSERT_EQ(account->PendingUserWrites(), 0u);
    ASSERT_EQ(now.gold, expect.gold) << "sequence " << sequence;
    // expect.dia had only prices subtracted, while gains went to freeDia and costDia, so their
    // growth is added here. Starting at 50, spending 20 and gaining 10 free dia gives 30 + 10 =
    // 40.
    ASSERT_EQ(now.dia, expect.dia + (expect.freeDia - start.freeDia) + (expect.costDia - start.costDia))
        << "sequence " << sequence;
    ASSERT_EQ(now.exp, expect.exp) << "sequence " << sequence;
    ASSERT_EQ(now.bought, expect.bought) << "sequence " << sequence;
    ASSERT_EQ(now.packages, expect.packages) << "sequence " << sequence;
    ASSERT_GE(now.gold, 0);
    ASSERT_GE(now.freeDia, 0);
    ASSERT_GE(now.costDia, 0);
    // The backend holds what the account shows.
    ASSERT_EQ(stored.gold, now.gold) << "sequence " << sequence;
    ASSERT_EQ(stored.freeDia, now.freeDia) << "sequence " << sequence;
    ASSERT_EQ(stored.costDia, now.costDia) << "sequence " << sequence;
    ASSERT_EQ(stored.exp, now.exp) << "sequence " << sequence;
    ASSERT_EQ(stored.bought, now.bought) << "sequence " << sequence;
    ASSERT_EQ(stored.packages, now.packages) << "sequence " << sequence;
    ASSERT_EQ(account->Coin(), now.gold);
    ASSERT_EQ(account->Dia(), now.dia);
  }
  // Guards against an empty success: if nearly everything were refused, or nothing were, the
  // balances would match without testing much.
  EXPECT_GT(done, 1000);
  EXPECT_GT(refused, 500);
}

}  // namespace
