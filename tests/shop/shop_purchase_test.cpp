// Purchases and box openings: what each item type gives and charges, the refusals that charge
// nothing, one write per purchase, and a refused write that leaves everything as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/shop/shop_purchase.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::ShopWorld;
using R = ShopPurchase::Result;

// Everything a purchase can touch, compared as a whole, so a stray change in a field the case is
// not about also fails. Free and paid dia are kept apart because the order in which they are spent
// matters.
struct Totals {
  int32_t gold, freeDia, costDia;
  int64_t exp;
  size_t bought, packages;
  bool operator==(const Totals&) const = default;
};
// Lets GoogleTest print both sides of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& o, const Totals& t) {
  return o << "gold " << t.gold << " dia " << t.freeDia << "+" << t.costDia << " exp " << t.exp << " bought " << t.bought
           << " packages " << t.packages;
}

class ShopPurchaseTest : public ShopWorld {
 protected:
  // Fixed draws make the box contents exact: the minimum gold, the first candidates and a percent
  // roll of 50.
  void SetUp() override {
    ShopWorld::SetUp();
    draws.pick = [](int min, int) { return min; };
    draws.percent = [] { return 50.f; };
    shop = std::make_unique<ShopPurchase>(meta, *account, draws);
  }
  // Reads the live account, not the stored record, so it also shows changes whose write is still
  // waiting for an answer.
  Totals Take() const {
    const UserDB& u = account->user();
    int64_t exp = 0;
    for (const auto& c : u.Cards) exp += c.Level.Exp;
    return {u.Inventory.Gold, u.Inventory.FreeDiamond, u.Inventory.CostDiamond, exp,
            u.DailyGoods.myBuyDailyGoodsList.size(), u.Inventory.Rewards.size()};
  }
  // For a card pack, num is the id of the card to give; instance is the key under which a daily
  // offer is remembered as bought. Box items open Shop unless the caller changes chanceName.
  static ShopData Offer(ItemCategory category, ItemType type, int32_t price, PriceType priceType, int32_t amount,
                        int64_t num = 1, int64_t instance = 0) {
    ShopData s;
    s.used = UsedState::DEFAULT;
    s.itemCategory = category;
    s.itemType = type;
    s.price = price;
    s.priceType = priceType;
    s.amount = amount;
    s.num = num;
    s.instanceID = instance;
    s.chanceName = "Shop";
    return s;
  }
  // Two results come back: the return value says whether the purchase was started or why not, and
  // answered receives what the callback reports once the write is settled. It is written through a
  // pointer, so with held writes the variable must outlive the answer.
  R Buy(const ShopData& item, R* answered = nullptr) {
    return shop->BuyItem(item, [answered](R r, const std::vector<RewardElementDB>&) {
      if (answered) *answered = r;
    });
  }
  RandomBoxDraws draws;
  std::unique_ptr<ShopPurchase> shop;
};

// Account: 1000 gold, 100 free + 50 paid dia, 14 cards at 0 experience.
TEST_F(ShopPurchaseTest, EachItemTypeGivesAndChargesInOneWrite) {
  // The card pack case names a card the account owns, and its 12 copies show up as 12 experience.
  // Box cases combine price and contents: 500 gold for the reward box leaves 1000 - 500 + 100 =
  // 600 and 3 copies. The pairs at 150 and 151 dia and at 1000 and 1001 gold mark the limits,
  // where 150 uses up all free and paid dia.
  const int64_t card = lobby_test::EllieCard(3);
  struct Case {
    const char* name;
    ShopData item;
    R result;
    Totals after;
  } cases[] = {
      {"gold for dia", Offer(ItemCategory::Coin, ItemType::Coin, 10, PriceType::Dia, 1000), R::Done, {2000, 90, 50, 0, 0, 0}},
      {"paid dia for gold", Offer(ItemCategory::Dia, ItemType::Dia, 1000, PriceType::Coin, 10), R::Done, {0, 100, 60, 0, 0, 0}},
      {"free daily dia", Offer(ItemCategory::Daily, ItemType::Dia, 0, PriceType::Coin, 7, 5, 5), R::Done, {1000, 107, 50, 0, 1, 0}},
      {"card pack", Offer(ItemCategory::Daily, ItemType::CardPack, 600, PriceType::Coin, 12, card, 6), R::Done, {400, 100, 50, 12, 1, 0}},
      {"box", Offer(ItemCategory::ElementBox_Normal, ItemType::NormalBox, 30, PriceType::Dia, 1), R::Done, {1100, 70, 50, 3, 0, 0}},
      {"reward box for gold", Offer(ItemCategory::ThemaBox, ItemType::RewardBox, 500, PriceType::Coin, 1), R::Done, {600, 100, 50, 3, 0, 0}},
      {"dia exactly enough", Offer(ItemCategory::Coin, ItemType::Coin, 150, PriceType::Dia, 1), R::Done, {1001, 0, 0, 0, 0, 0}},
      {"dia one short", Offer(ItemCategory::Coin, ItemType::Coin, 151, PriceType::Dia, 1), R::NotEnoughDia, {1000, 100, 50, 0, 0, 0}},
      {"gold exactly enough", Offer(ItemCategory::Dia, ItemType::Dia, 1000, PriceType::Coin, 1), R::Done, {0, 100, 51, 0, 0, 0}},
      {"gold one short", Offer(ItemCategory::Dia, ItemType::Dia, 1001, PriceType::Coin, 1), R::NotEnoughGold, {1000, 100, 50, 0, 0, 0}},
      {"premium box", Offer(ItemCategory::ElementBox_Shiny, ItemType::PremiumBox, 10, PriceType::Dia, 1), R::NotForSale, {1000, 100, 50, 0, 0, 0}},
      {"unlisted type", Offer(ItemCategory::SpecialA, ItemType::Special, 10, PriceType::Dia, 1), R::NotForSale, {1000, 100, 50, 0, 0, 0}},
      {"no price type", Offer(ItemCategory::Coin, ItemType::Coin, 0, PriceType::None, 10), R::NotForSale, {1000, 100, 50, 0, 0, 0}},
      {"card not owned", Offer(ItemCategory::Daily, ItemType::CardPack, 10, PriceType::Coin, 5, 29999999, 7), R::NoCard, {1000, 100, 50, 0, 0, 0}},
      {"box with nothing to give", [] { auto s = Offer(ItemCategory::ThemaBox, ItemType::RunnerBox, 10, PriceType::Dia, 1); s.chanceName = "Empty"; return s; }(), R::NoBox, {1000, 100, 50, 0, 0, 0}},
      {"unknown box", [] { auto s = Offer(ItemCategory::ThemaBox, ItemType::DemonBox, 10, PriceType::Dia, 1); s.chanceName = "Nope"; return s; }(), R::NoBox, {1000, 100, 50, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ResetAccount();
    // The backend keeps counting across cases although the account is reset, so each case compares
    // a difference.
    const int writes = be.userWrites;
    // Starts with a value no successful case expects, so a callback that never comes is noticed.
    R answered = R::WriteFailed;
    EXPECT_EQ(Buy(c.item, &answered), c.result) << c.name;
    EXPECT_EQ(Take(), c.after) << c.name;
    EXPECT_EQ(be.userWrites - writes, c.result == R::Done ? 1 : 0) << c.name;
    // Checked for successful cases alone, since after a refusal the backend still holds the record
    // of an earlier case.
    if (c.result == R::Done) {
      EXPECT_EQ(answered, R::Done) << c.name;
      EXPECT_EQ(be.stored->Inventory.Gold, c.after.gold) << c.name << ": the write carried the whole change";
    }
  }
}

// The free offer adds 50 once. The dia offer adds 10 each time, giving 1070, and leaves no entry
// in the daily list, which ends with just instance 9.
TEST_F(ShopPurchaseTest, DailyOfferOncePerDayOtherItemsAgainAtOnce) {
  const ShopData free = Offer(ItemCategory::Daily, ItemType::Coin, 0, PriceType::Coin, 50, 9, 9);
  EXPECT_EQ(Buy(free), R::Done);
  EXPECT_EQ(Buy(free), R::AlreadyBought);
  EXPECT_EQ(account->user().Inventory.Gold, 1050);
  const ShopData gold = Offer(ItemCategory::Coin, ItemType::Coin, 1, PriceType::Dia, 10);
  EXPECT_EQ(Buy(gold), R::Done);
  EXPECT_EQ(Buy(gold), R::Done);
  EXPECT_EQ(account->user().Inventory.Gold, 1070);
  EXPECT_TRUE(account->user().DailyGoods.myBuyDailyGoodsList == std::vector<int64_t>{9});
}

// The account is not reset between items, so each one also relies on the one before being fully
// undone: if the first item's 120 dia stayed spent, the last could not pay its 130 from the 150
// available.
TEST_F(ShopPurchaseTest, RefusedWriteTakesBackPriceGiftAndBookkeeping) {
  const ShopData items[] = {
      Offer(ItemCategory::Coin, ItemType::Coin, 120, PriceType::Dia, 1000),
      Offer(ItemCategory::Dia, ItemType::Dia, 900, PriceType::Coin, 10),
      Offer(ItemCategory::Daily, ItemType::Dia, 0, PriceType::Coin, 7, 5, 5),
      Offer(ItemCategory::Daily, ItemType::CardPack, 600, PriceType::Coin, 12, lobby_test::EllieCard(3), 6),
      Offer(ItemCategory::ElementBox_Normal, ItemType::NormalBox, 130, PriceType::Dia, 1),
  };
  be.accept = false;
  for (const ShopData& item : items) {
    const Totals before = Take();
    R answered = R::Done;
    // Done here means that the purchase was started; the refusal is reported to the callback,
    // which has already run when Buy returns.
    EXPECT_EQ(Buy(item, &answered), R::Done) << static_cast<int>(item.itemType);
    EXPECT_EQ(answered, R::WriteFailed);
    EXPECT_EQ(Take(), before) << static_cast<int>(item.itemType);
    // The account's getters must agree with the restored record as well, with Dia as the sum of
    // free and paid.
    EXPECT_EQ(account->Coin(), before.gold);
    EXPECT_EQ(account->Dia(), before.freeDia + before.costDia);
  }
  // A refused daily offer can be bought again.
  be.accept = true;
  // This is the daily dia offer. Its instance number left in the list would make the answer
  // AlreadyBought.
  EXPECT_EQ(Buy(items[2]), R::Done);
}

// The price of 120 takes all 100 free dia and 20 of the paid, leaving 30. The list passed to the
// callback must account for what the account received: 100 gold and 3 copies over two cards.
TEST_F(ShopPurchaseTest, BoxGivesWhatItRolledAndTheRevealGetsTheSameList) {
  std::vector<RewardElementDB> shown;
  ASSERT_EQ(shop->OpenBox("Shop", ThemaType::Ellie, PriceType::Dia, 120, {},
                          [&](R r, const std::vector<RewardElementDB>& got) {
                            if (r == R::Done) shown = got;
                          }),
            R::Done);
  ASSERT_EQ(shown.size(), 3u) << "gold and two distinct commons";
  EXPECT_EQ(shown[0].RewardType, RewardType::Coin);
  int64_t copies = 0;
  for (const auto& e : shown) copies += e.RewardType == RewardType::Card ? e.Amount : 0;
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(Take(), (Totals{1100, 0, 30, 3, 0, 0})) << "free dia is spent first";
}

// The first opening is refused, so the package must return along with the 3 dia. The second pays 3
// dia, gives 20 gold and one card, and removes the package. The stored record has no package
// either, so giving the contents and removing the package were saved together. The calls pass no
// callback, which OpenVictoryBox accepts.
TEST_F(ShopPurchaseTest, VictoryBoxLeavesTheInventoryInTheWriteThatGivesIt) {
  RewardPackageDB package;
  package.InstantId = 77;
  package.ReceiveThemaType = ThemaType::Ellie;
  account->user().Inventory.AddPackage(package);
  be.accept = false;
  EXPECT_EQ(shop->OpenVictoryBox(77, "Victory", 3, nullptr), R::Done);
  EXPECT_EQ(Take(), (Totals{1000, 100, 50, 0, 0, 1})) << "refused: the package is back and nothing was paid";
  be.accept = true;
  EXPECT_EQ(shop->OpenVictoryBox(77, "Victory", 3, nullptr), R::Done);
  EXPECT_EQ(Take(), (Totals{1020, 97, 50, 1, 0, 0}));
  EXPECT_EQ(be.stored->Inventory.Rewards.size(), 0u);
  // Price 0 rules out lack of dia as the cause; the package is simply gone.
  EXPECT_EQ(shop->OpenVictoryBox(77, "Victory", 0, nullptr), R::NoBox) << "opened once only";
}

}  // namespace

namespace {

// The 500 gold is held, and 1400 could be paid only by counting on it, so the answer is Busy
// rather than NotEnoughGold. An offer with price 0 spends nothing and goes through meanwhile.
TEST_F(ShopPurchaseTest, GoldStillAwaitingItsWriteIsNotSpent) {
  be.autoAnswer = false;
  ASSERT_EQ(Buy(Offer(ItemCategory::Daily, ItemType::Coin, 0, PriceType::Coin, 500, 3, 3)), R::Done);
  const ShopData dia = Offer(ItemCategory::Dia, ItemType::Dia, 1400, PriceType::Coin, 10);
  EXPECT_EQ(Buy(dia), R::Busy) << "the 500 gold may yet be refused";
  EXPECT_EQ(Buy(Offer(ItemCategory::Daily, ItemType::Coin, 0, PriceType::Coin, 5, 4, 4)), R::Done) << "free: no risk";
  // Writes are answered oldest first: the 500 is refused and taken back, then the 5 is accepted.
  // The account ends at 1005, so the same 1400 purchase is now refused for lack of gold instead of
  // being put off.
  be.AnswerNext(false);
  be.AnswerNext(true);
  EXPECT_EQ(account->user().Inventory.Gold, 1005);
  EXPECT_EQ(Buy(dia), R::NotEnoughGold);
}

}  // namespace
