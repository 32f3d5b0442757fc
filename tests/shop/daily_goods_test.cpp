// The day's offers: the free offer's kind by threshold, grades and prices of card offers, the
// amount ranges with both bounds, instance ids, keeping or rolling by local day, and one server
// request at a time when the countdown passes zero.
#include <gtest/gtest.h>

#include <deque>

#include "client/data/const.h"
#include "client/shop/daily_goods_model.h"
#include "client/shop/time_rules.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::ShopWorld;
using namespace std::chrono;

// Replaces chance with scripted draws. The lambdas capture the fixture, so changing percents or
// pickHigh also steers a model that was built earlier.
class DailyGoodsTest : public ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    // max is exclusive, so the highest possible pick is max - 1; an empty range gives min.
    draws.pick = [this](int min, int max) {
      picks.emplace_back(min, max);
      return pickHigh ? (max > min ? max - 1 : min) : min;
    };
    // Draws are used up in the order queued, so a test must list them in the order the model asks.
    // An empty queue yields 50.
    draws.percent = [this] {
      if (percents.empty()) return 50.f;
      const float r = percents.front();
      percents.pop_front();
      return r;
    };
  }
  DailyGoodsModel Model(int offset = 0) { return DailyGoodsModel(meta, *account, draws, offset); }
  const RandomBoxData& Goods() const { return *meta.RandomBox->GetData("Goods"); }
  RandomBoxDraws draws;
  std::deque<float> percents;
  std::vector<std::pair<int, int>> picks;
  bool pickHigh = false;
};

TEST_F(DailyGoodsTest, FreeOfferKindFollowsTheCumulativeThresholds) {
  // Each threshold belongs to the lower kind: 30 is still gold and 30.5 is dia, 60 is still dia
  // and 60.1 is a card pack.
  struct Case {
    float draw;
    ItemType type;
  } cases[] = {{0.f, ItemType::Coin}, {30.f, ItemType::Coin}, {30.5f, ItemType::Dia}, {60.f, ItemType::Dia},
               {60.1f, ItemType::CardPack}, {100.f, ItemType::CardPack}};
  for (const auto& c : cases) {
    DailyGoodsModel m = Model();
    // The first value decides the kind. Assigning the whole queue also drops a second value that
    // the previous case left unused.
    percents = {c.draw, 10.f};
    auto offer = m.GetDailyGood(RewardType::DailyGoodsFree, 500);
    ASSERT_TRUE(offer) << c.draw;
    EXPECT_EQ(offer->itemType, c.type) << c.draw;
    EXPECT_EQ(offer->price, 0) << "the free offer costs nothing";
    EXPECT_EQ(offer->itemCategory, ItemCategory::Daily);
    EXPECT_EQ(offer->priceType, PriceType::Coin);
  }
  // Gold 100..200 and dia 10..20 of the box row, upper bound excluded.
  DailyGoodsModel m = Model();
  pickHigh = true;
  percents = {10.f};
  EXPECT_EQ(m.GetDailyGood(RewardType::DailyGoodsFree, 1)->amount, 200);
  percents = {50.f};
  EXPECT_EQ(m.GetDailyGood(RewardType::DailyGoodsFree, 1)->amount, 20);
}

TEST_F(DailyGoodsTest, GradeThresholdsAndBoxesWithoutRaresOrEpics) {
  // A copy, so lowering its counts below does not change the row in the shared meta data.
  RandomBoxData box = Goods();  // Rare 12, Epic 2: all three thresholds apply
  // Free offers use higher thresholds than paid ones: 70 is rare when paid but still common when
  // free, and even a draw of 100 gives a free offer no more than epic.
  struct Case {
    float draw;
    bool free;
    GradeType grade;
  } cases[] = {{60.f, false, GradeType::Common}, {60.01f, false, GradeType::Rare}, {90.f, false, GradeType::Rare},
               {99.f, false, GradeType::Epic},   {99.5f, false, GradeType::Legendary}, {70.f, true, GradeType::Common},
               {95.f, true, GradeType::Rare},    {100.f, true, GradeType::Epic}};
  for (const auto& c : cases) EXPECT_EQ(DailyGoodsModel::GetRandomGrade(box, c.free, meta, c.draw), c.grade) << c.draw;
  box.Epic = 0;
  EXPECT_EQ(DailyGoodsModel::GetRandomGrade(box, false, meta, 99.5f), GradeType::Rare) << "no epics: rare at most";
  box.Rare = 0;
  EXPECT_EQ(DailyGoodsModel::GetRandomGrade(box, false, meta, 100.f), GradeType::Common) << "no rares: always common";
}

TEST_F(DailyGoodsTest, CardOfferAmountsIncludeBothBoundsAndPaidOffersCostByGrade) {
  RandomBoxData box = Goods();
  box.Common = 5;
  box.CommonMax = 8;
  DailyGoodsModel m = Model();
  EXPECT_EQ(m.GetCardDailyGoods(box, GradeType::Common)->Amount, 5);
  pickHigh = true;
  // The stubbed pick returns max - 1, so getting 8 means the model passes CommonMax + 1 as the
  // exclusive bound.
  EXPECT_EQ(m.GetCardDailyGoods(box, GradeType::Common)->Amount, 8) << "8 included, never 9";
  EXPECT_EQ(m.GetCardDailyGoods(box, GradeType::Legendary), std::nullopt) << "no legendary card in the collection";
  pickHigh = false;
  // Paid rare offer: Rare 12 points at 50 gold each.
  percents = {50.f, 75.f};
  // The second draw sets the grade: 75 lies above 60 and below 90, the rare range of paid offers.
  auto paid = m.GetDailyGood(RewardType::DailyGoods, 3);
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->itemType, ItemType::CardPack);
  EXPECT_EQ(paid->num, kRare);
  EXPECT_EQ(paid->amount, 12);
  EXPECT_EQ(paid->price, 600);
  // The first 80 is past 60 and makes the free offer a card pack; the second makes it rare under
  // the free thresholds.
  percents = {80.f, 80.f};
  auto free = m.GetDailyGood(RewardType::DailyGoodsFree, 3);
  EXPECT_EQ(free->num, kRare);
  EXPECT_EQ(free->price, 0);
}

TEST_F(DailyGoodsTest, SameLocalDayKeepsTheOffersALaterDayRollsNewOnes) {
  constexpr int kSeoul = 9 * 3600;
  engine::LifetimeScope owner;
  // Chosen so that UTC dates would give the wrong result. 08:00 in Seoul is 23:00 UTC on the 4th
  // and 23:59 is 14:59 UTC on the 5th, yet the offers must stay. One second past Seoul's midnight
  // is still the 5th in UTC, yet they must roll.
  const auto morning = Local(2024, 1, 5, 8, 0, 0, kSeoul);
  DailyGoodsModel first = Model(kSeoul);
  first.Init(morning, owner, nullptr);
  ASSERT_EQ(first.Offers().size(), 3u);
  EXPECT_EQ(first.Offers()[1].instanceID, first.Offers()[0].instanceID + 1);
  EXPECT_EQ(first.Offers()[2].instanceID, first.Offers()[0].instanceID + 2);
  EXPECT_TRUE(first.isResetDailyGoods.Value());
  account->user().DailyGoods.myBuyDailyGoodsList.push_back(first.Offers()[0].instanceID);
  const int64_t id0 = first.Offers()[0].instanceID;

  // A new model on the same account, as after a restart: the offers and the bought list come back
  // from the account, and the reset flag stays false because nothing was rolled.
  DailyGoodsModel sameDay = Model(kSeoul);
  sameDay.Init(Local(2024, 1, 5, 23, 59, 0, kSeoul), owner, nullptr);
  EXPECT_EQ(sameDay.Offers()[0].instanceID, id0);
  EXPECT_TRUE(sameDay.IsBoughtDailyGoods(id0));
  EXPECT_FALSE(sameDay.isResetDailyGoods.Value());

  DailyGoodsModel nextDay = Model(kSeoul);
  nextDay.Init(Local(2024, 1, 6, 0, 0, 1, kSeoul), owner, nullptr);
  EXPECT_NE(nextDay.Offers()[0].instanceID, id0);
  EXPECT_FALSE(nextDay.IsBoughtDailyGoods(id0)) << "a new day empties the bought list";
  EXPECT_TRUE(nextDay.isResetDailyGoods.Value());
}

TEST_F(DailyGoodsTest, MidnightAsksTheServerOnceAndRollsWithItsAnswer) {
  engine::LifetimeScope owner;
  const auto late = Local(2024, 1, 5, 23, 59, 58, 0);
  std::vector<std::function<void(std::optional<Const::SystemTime>)>> asked;
  DailyGoodsModel m = Model(0);
  m.Init(late, owner, [&](auto answer) { asked.push_back(answer); });
  const int64_t id0 = m.Offers()[0].instanceID;
  // Init has just rolled the offers and raised this flag. Lowering it by hand lets the check at
  // the end prove a second roll.
  m.isResetDailyGoods.SetValue(false);
  Step(60 * 5 + 1);  // 2 s to midnight, then three ticks below zero
  ASSERT_EQ(asked.size(), 1u) << "one request while it is unanswered";
  asked[0](std::nullopt);
  EXPECT_EQ(m.Offers()[0].instanceID, id0) << "a failed request keeps the offers";
  Step(61);
  ASSERT_EQ(asked.size(), 2u) << "the next tick below zero asks again";
  // Ten seconds after 23:59:58 is 00:00:08 of the next day, which leaves 86392 seconds to the
  // following midnight, hence the bound of 86000 below.
  asked[1](late + seconds(10));
  EXPECT_NE(m.Offers()[0].instanceID, id0);
  EXPECT_TRUE(m.isResetDailyGoods.Value());
  EXPECT_GT(m.Timer().LeftSec.Value(), 86000);
}

}  // namespace
