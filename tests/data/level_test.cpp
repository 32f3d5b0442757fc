/*
 * Checks the level and reward arithmetic against small tables whose results can be worked out by
 * hand. Charts are loaded into a MetaDataManager, which reads levels and experience from the
 * FakeAccount it was given. Experience tables are cumulative: progress and need are differences
 * between neighbouring entries. Tests change the account between queries, and the manager picks up
 * the new values without a reload.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "fake_account.h"
#include "platform/log/log.h"

namespace {

// Shares one set of level tables, an account and a rare card that the account does not own until a
// test calls Own.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    meta.SetAccount(&account);
    meta.LoadChartLevelMeta(Chart({{{"type", "CardRareExp"}, {"max", "4"}, {"exp", "0, 100, 300, 600"}},
                                   {{"type", "CardRareGold"}, {"max", "4"}, {"exp", "10,30,60,100"}},
                                   {{"type", "CardRareReward"}, {"max", "4"}, {"exp", "1,3,6,10"}},
                                   {{"type", "AccountExp"}, {"max", "99"}, {"exp", "0,100,300"}},
                                   {{"type", "CharacterExp"}, {"max", "3"}, {"exp", "50"}}}));
    // The number is the id under which tests add the card to the account; the grade selects the
    // CardRare tables.
    rare.num = 21000001;
    rare.grade = GradeType::Rare;
  }
  MetaDataManager meta;
  FakeAccount account;
  CardData rare;
};

TEST_F(LevelTest, CardLevelsFromCumulativeTable) {
  account.Own(21000001, 2, 150);
  // Level 2 starts at 100 and level 3 at 300: a total of 150 is 50 into the level, which is 200
  // long.
  EXPECT_EQ(meta.Level->GetCardCurExp(rare), 50);
  EXPECT_EQ(meta.Level->GetCardNeedExp(rare), 200);
  EXPECT_FALSE(meta.Level->CanLevelUp(rare));
  // Exactly reaching the start of level 3 is enough.
  account.user.Cards[0].Level.Exp = 300;
  EXPECT_TRUE(meta.Level->CanLevelUp(rare));
  EXPECT_EQ(meta.Level->GetNeedLevelUpGold(rare), 30);
  // The reward table is cumulative too: 3 at level 2 minus 1 at level 1.
  EXPECT_EQ(meta.Level->GetLevelUpReward(rare), 2);
  account.user.Cards[0].Level = {4, 700};
  EXPECT_EQ(meta.Level->GetCardNeedExp(rare), 0);  // top level: callers check it first
  // At the top level the need is 0, so this holds and cannot serve as the check for the maximum.
  EXPECT_TRUE(meta.Level->CanLevelUp(rare));
  // The top entry is 600, so a total of 700 is 100 over.
  EXPECT_EQ(meta.Level->GetCardExpMaxOver(rare), 100);
}

TEST_F(LevelTest, OutOfTableLevelsGiveEmptyValues) {
  slog::Capture log;
  account.Own(21000001, 0, 0);
  EXPECT_EQ(meta.Level->GetLevelUpReward(rare), 0);  // step of level -1
  // An index outside the table, below or above, gives 0 and a log line instead of a throw.
  EXPECT_EQ(LevelMetaData::GetPureValue(meta.Level->GetTable("CardRareExp"), -3), 0);
  EXPECT_EQ(LevelMetaData::GetPureValue(meta.Level->GetTable("CardRareExp"), 9), 0);
  EXPECT_TRUE(log.Contains("[Err] Level Index Error."));
  // One-row table: no last step exists beyond it.
  const LevelData& single = meta.Level->GetTable("CharacterExp");
  EXPECT_EQ(LevelMetaData::GetAccountNextLevelPureValue(single, 0), 50);
  EXPECT_EQ(LevelMetaData::GetAccountNextLevelPureValue(single, 5), 0);
  // With one entry of 50, a level past the end still subtracts that entry: 80 - 50 = 30.
  EXPECT_EQ(LevelMetaData::GetAccountCurLevelPureValue(single, 5, 80), 30);
  // A grade of None reads as Common, on the card itself.
  CardData none;
  none.grade = GradeType::None;
  meta.Level->GetLevelData(none, Const::LEVEL_EXP);
  // GetLevelData changes the card passed to it, so the grade stays Common afterwards.
  EXPECT_EQ(none.grade, GradeType::Common);
  EXPECT_TRUE(log.Contains("[ERR] Card Sheet Grade Error"));
  EXPECT_TRUE(meta.Level->IsCardMaxLevel(none));  // missing table: top level, need 0
}

// Beyond the third entry the last step of 200 repeats. Bronze 5 starts at 300 + 2 * 200 = 700, so
// a total of 900 is 200 in. Silver 1 follows Bronze 99 and starts at 300 + 97 * 200 = 19700, so
// 20000 is 300 in. For a level far outside the range, 9999, nothing is subtracted and the whole
// total counts.
TEST_F(LevelTest, AccountLevelsAcrossClasses) {
  struct Case {
    ClassType cls;
    int level;
    int64_t total;
    int64_t need;
    int64_t within;
    bool canLevelUp;
  };
  const Case cases[] = {
      {ClassType::Bronze, 5, 900, 200, 200, true},
      {ClassType::Bronze, 2, 150, 200, 50, false},
      {ClassType::Silver, 1, 20000, 200, 20000 - (300 + 200 * 97), true},
      {ClassType::Bronze, 9999, 777, 200, 777, true},
  };
  for (const auto& c : cases) {
    account.user.MyClass = c.cls;
    account.user.Level = {c.level, c.total};
    EXPECT_EQ(meta.Level->GetAccountNeedExp(c.cls), c.need) << c.level;
    EXPECT_EQ(meta.Level->GetAccountCurExp(c.cls), c.within) << c.level;
    EXPECT_EQ(meta.Level->CanAccountLevelUp(), c.canLevelUp) << c.level;
  }
}

// Rows are tried in chart order and the first one that fits wins. A class of None matches any
// class, whether it stands in the row or in the question.
TEST(RewardCheckTest, FirstFittingRowOfKind) {
  MetaDataManager meta;
  meta.LoadChartRewardCheckMeta(Chart({{{"num", "1"}, {"rewardType", "Daily"}, {"classType", "None"}, {"minLevel", "1"}, {"maxLevel", "10"}},
                                       {{"num", "2"}, {"rewardType", "Daily"}, {"classType", "Silver"}, {"minLevel", "1"}, {"maxLevel", "99"}},
                                       {{"num", "3"}, {"rewardType", "Victory"}, {"classType", "Gold"}, {"minLevel", "1"}, {"maxLevel", "99"}}}));
  // Rows 1 and 2 both fit level 5; the earlier one is returned.
  EXPECT_EQ(meta.RewardCheck->GetMyDailyReward(5, ClassType::Silver)->num, 1);
  // Level 20 is past the maximum of 10 in row 1, so row 2 answers.
  EXPECT_EQ(meta.RewardCheck->GetMyDailyReward(20, ClassType::Silver)->num, 2);
  EXPECT_EQ(meta.RewardCheck->GetMyDailyReward(20, ClassType::Gold), nullptr);
  EXPECT_EQ(meta.RewardCheck->GetMyDailyReward(20, ClassType::None)->num, 2);
  // The victory query takes no class, so the Gold row is found by level alone.
  EXPECT_EQ(meta.RewardCheck->GetMyVictoryReward(50)->num, 3);
  EXPECT_EQ(meta.RewardCheck->GetMyCoreReward(1, ClassType::None), nullptr);
}

}  // namespace
