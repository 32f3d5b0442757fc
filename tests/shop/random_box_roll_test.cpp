// Opening a random box: the legendary chance at its boundary, distinct cards and surplus
// copies per grade, gold and dia in front, an empty pool, and a grade the pool runs short of.
#include <gtest/gtest.h>

#include <set>

#include "client/data/card_meta_data.h"
#include "client/shop/random_box_roll.h"
#include "tests/lobby/lobby_fixture.h"

namespace {

using lobby_test::Card;
using lobby_test::Rows;

// Holds one small card pool and two injected draws, so each roll in these tests has a single
// possible outcome. The models under test are free functions; the fixture just supplies their pool
// and their randomness.
class RandomBoxRollTest : public ::testing::Test {
 protected:
  // The pool for theme Ellie is four commons (1 to 4), two rares (5 and 6) and one legendary (7).
  // The expected counts below depend on these numbers, above all the short-grade test, which needs
  // exactly four commons.
  void SetUp() override {
    std::vector<nlohmann::json> rows;
    for (int n = 1; n <= 4; ++n) rows.push_back(Card(21000000 + n, "Thema", "Ellie"));
    for (int n = 5; n <= 6; ++n) rows.push_back(Card(21000000 + n, "Thema", "Ellie", "Element", "Element", "Rare"));
    rows.push_back(Card(21000007, "Thema", "Ellie", "Element", "Element", "Legendary"));
    cards.LoadChart(Rows(rows));
    // Always the first candidate, and a fixed percent roll.
    draws.pick = [](int min, int) { return min; };
    // Reads the member at each call rather than a copy, so a test may change roll after SetUp and
    // the next box sees it.
    draws.percent = [this] { return roll; };
  }
  // Adds up amounts, not entries, because one entry can stand for several copies of a card. The
  // lookup is dereferenced directly, so a card id in the list must exist in the pool.
  int64_t Copies(const std::vector<RewardElementDB>& list, GradeType grade) const {
    int64_t n = 0;
    for (const auto& e : list)
      if (e.RewardType == RewardType::Card && cards.Get(e.RewardId)->grade == grade) n += e.Amount;
    return n;
  }
  CardMetaData cards;
  RandomBoxDraws draws;
  float roll = 50.f;
};

// The roll of 50 is under the chance of 100, so the legendary is drawn and one of the 5 common
// copies makes way for it. That leaves 4 commons over 3 kinds, 2 rares of 1 kind and 7 copies in
// all, the same 5 + 2 the box promises.
TEST_F(RandomBoxRollTest, DiaGoldThenLegendaryCommonsAndRares) {
  RandomBoxData box;
  box.RandomBoxType = RandomBoxType::Winner;
  box.Common = 5;
  box.CommonType = 3;
  box.Rare = 2;
  box.RareType = 1;
  box.Legendary = 100;
  box.CoinMin = 100;
  box.CoinMax = 200;
  box.DiaMin = 5;
  box.DiaMax = 9;
  const auto list = RandomBoxResult(box, ThemaType::Ellie, cards, draws);
  ASSERT_TRUE(list);
  // Stops the test before the fixed positions below are read from a list that is too short.
  ASSERT_GE(list->size(), 4u);
  EXPECT_EQ((*list)[0].RewardType, RewardType::FreeDia);
  EXPECT_EQ((*list)[0].Amount, 5);
  EXPECT_EQ((*list)[1].RewardType, RewardType::Coin);
  EXPECT_EQ((*list)[1].Amount, 100);
  EXPECT_EQ((*list)[2].RewardId, 21000007) << "the legendary card comes first among the cards";
  EXPECT_EQ(Copies(*list, GradeType::Legendary), 1);
  EXPECT_EQ(Copies(*list, GradeType::Common), 4) << "the legendary card takes one common copy's place";
  EXPECT_EQ(Copies(*list, GradeType::Rare), 2);
  // 3 distinct commons and 1 distinct rare; each id once in the list.
  std::set<int64_t> ids;
  for (const auto& e : *list)
    if (e.RewardType == RewardType::Card) {
      EXPECT_TRUE(ids.insert(e.RewardId).second);
    }
  EXPECT_EQ(ids.size(), 1u + 3u + 1u);
}

// A roll equal to the chance wins (30 at 30) and one just above it loses (30.01). A chance of 0
// must lose even at a roll of 0, so the inclusive comparison alone is not enough. Either way two
// copies come out: two commons, or one common and the legendary.
TEST_F(RandomBoxRollTest, LegendaryChanceIncludesItsBoundary) {
  struct Case {
    float chance, roll;
    bool legendary;
  } cases[] = {{30.f, 30.f, true}, {30.f, 30.01f, false}, {0.f, 0.f, false}, {100.f, 100.f, true}};
  for (const auto& c : cases) {
    RandomBoxData box;
    box.RandomBoxType = RandomBoxType::Winner;
    box.Common = 2;
    box.CommonType = 1;
    box.Legendary = c.chance;
    roll = c.roll;
    const auto list = RandomBoxResult(box, ThemaType::Ellie, cards, draws);
    ASSERT_TRUE(list);
    EXPECT_EQ(Copies(*list, GradeType::Legendary), c.legendary ? 1 : 0) << c.chance << " at " << c.roll;
    EXPECT_EQ(Copies(*list, GradeType::Common), c.legendary ? 1 : 2) << c.chance << " at " << c.roll;
  }
}

// Two cases yield no list at all: a theme without cards and a box of type None. Asking for 10
// commons of 10 kinds from a pool of four is not a failure; it gives one copy of each.
TEST_F(RandomBoxRollTest, EmptyPoolGivesNoListAndAShortGradeGivesWhatItHas) {
  RandomBoxData box;
  box.RandomBoxType = RandomBoxType::Winner;
  box.Common = 10;
  box.CommonType = 10;
  EXPECT_FALSE(RandomBoxResult(box, ThemaType::Rian, cards, draws)) << "no card of that theme";
  box.RandomBoxType = RandomBoxType::None;
  EXPECT_FALSE(RandomBoxResult(box, ThemaType::Ellie, cards, draws));
  box.RandomBoxType = RandomBoxType::Winner;
  const auto list = RandomBoxResult(box, ThemaType::Ellie, cards, draws);
  ASSERT_TRUE(list);
  EXPECT_EQ(Copies(*list, GradeType::Common), 4) << "four commons exist; the draw stops there";
}

// An amount of 0 still adds one copy, so two calls for card 7 leave 2. A new card starts with the
// amount passed, and entries stay in the order in which their ids first appeared.
TEST(AddPickListTest, GrowsAnExistingCardOrStartsANewOne) {
  std::vector<RewardElementDB> list;
  AddPickList(list, 7, 0);
  AddPickList(list, 7, 0);
  AddPickList(list, 8, 3);
  AddPickList(list, 9, 1);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Amount, 2);
  EXPECT_EQ(list[1].Amount, 3);
  EXPECT_EQ(list[2].Amount, 1);
}

}  // namespace
