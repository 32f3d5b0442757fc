// The attendance sheet: a fresh season's first day at once, one day per local day, only the
// due day can be received, and a receipt counts only once its write was acknowledged.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/shop/daily_check_model.h"
#include "client/shop/time_rules.h"
#include "client/shop/victory_slot_rules.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::ShopWorld;
using Answer = std::function<void(std::optional<Const::SystemTime>)>;
using Give = DailyCheckModel::Give;

class DailyCheckTest : public ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    ask = [this](Answer a) { asked.push_back(std::move(a)); };
  }
  DailyCheck& Check() { return account->user().DailyCheck; }
  DailyCheckModel::AskServerTime ask;
  std::vector<Answer> asked;
};

TEST_F(DailyCheckTest, FreshSeasonGivesDayOneWithoutAskingTheServer) {
  DailyCheckModel model(meta, *account, 0);
  bool ready = false;
  model.Show(ask, [&] { ready = true; });
  EXPECT_TRUE(ready);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(model.ReceiveDay(), 0);
}

TEST_F(DailyCheckTest, NextDayIsDueFromLocalMidnight) {
  for (int offset : {0, 9 * 3600, -5 * 3600}) {
    const std::string received = TimeRules::Stamp(Local(2024, 1, 5, 23, 50, 0, offset));
    struct Case {
      Const::SystemTime now;
      int day;
    } cases[] = {{Local(2024, 1, 5, 23, 55, 0, offset), -1}, {Local(2024, 1, 6, 0, 1, 0, offset), 3},
                 {Local(2024, 1, 6, 0, 0, 0, offset), 3}, {Local(2024, 1, 5, 23, 59, 59, offset), -1}};
    for (const auto& c : cases)
      EXPECT_EQ(DailyCheckModel::CalcCanReceiveDailyReward(c.now, 3, received, offset), c.day) << offset;
    EXPECT_EQ(DailyCheckModel::CalcCanReceiveDailyReward(Local(2024, 2, 1, 0, 0, 0, offset), 20, received, offset), -1)
        << "a full season gives nothing";
    EXPECT_EQ(DailyCheckModel::CalcCanReceiveDailyReward(Local(2024, 2, 1, 0, 0, 0, offset), 19, received, offset), 19);
  }
}

TEST_F(DailyCheckTest, OnlyTheDueDayIsReceivedAndOnlyAfterItsWrite) {
  const auto now = Local(2024, 1, 6, 10, 0, 0, 0);
  Check().checkTime = TimeRules::Stamp(now - std::chrono::hours(20));
  Check().DailyCheckCurCount = 2;
  Check().DailyCheckRewardReceive[0] = Check().DailyCheckRewardReceive[1] = true;
  DailyCheckModel model(meta, *account, 0);
  model.Show(ask, nullptr);
  ASSERT_EQ(asked.size(), 1u);
  asked[0](now);
  ASSERT_EQ(model.ReceiveDay(), 2);
  asked.clear();
  for (int day : {-1, 0, 1, 3, 19, 20}) EXPECT_FALSE(model.TryReceive(day, ask, nullptr)) << day;
  EXPECT_TRUE(asked.empty());

  std::vector<Give> gives;
  auto done = [&](Give g, const DailyCheckData*) { gives.push_back(g); };
  // A failed server request stores nothing and leaves the day due.
  ASSERT_TRUE(model.TryReceive(2, ask, done));
  EXPECT_FALSE(model.TryReceive(2, ask, done)) << "one receipt at a time";
  asked[0](std::nullopt);
  EXPECT_EQ(model.ReceiveDay(), 2);
  // A refused write takes the receipt and its gold back.
  be.accept = false;
  ASSERT_TRUE(model.TryReceive(2, ask, done));
  asked[1](now);
  EXPECT_EQ(Check().DailyCheckCurCount, 2);
  EXPECT_FALSE(Check().DailyCheckRewardReceive[2]);
  EXPECT_EQ(account->user().Inventory.Gold, 1000);
  EXPECT_EQ(model.ReceiveDay(), 2);
  be.accept = true;
  ASSERT_TRUE(model.TryReceive(2, ask, done));
  asked[2](now);
  EXPECT_EQ((gives), (std::vector<Give>{Give::Failed, Give::Failed, Give::Received}));
  EXPECT_EQ(be.stored->DailyCheck.DailyCheckCurCount, 3);
  EXPECT_TRUE(be.stored->DailyCheck.DailyCheckRewardReceive[2]);
  EXPECT_EQ(be.stored->DailyCheck.checkTime, TimeRules::Stamp(now));
  EXPECT_EQ(be.stored->Inventory.Gold, 1103) << "day 3 gives 103 gold in the same write";
  EXPECT_EQ(model.ReceiveDay(), -1);
  EXPECT_FALSE(model.TryReceive(2, ask, done)) << "received once";
}

TEST(VictorySlotRulesTest, InstantPriceAndWaitingMinutes) {
  struct Case {
    int64_t left;
    float rate;
    int32_t price;
  } cases[] = {{95, 60, 2}, {60, 60, 1}, {61, 60, 2}, {10, 60, 1}, {0, 60, 0}, {-5, 60, 0}, {120, 0, 2}, {120, -3, 2}};
  for (const auto& c : cases) EXPECT_EQ(VictorySlotRules::InstantOpenPrice(c.left, c.rate), c.price) << c.left << "/" << c.rate;
  EXPECT_EQ(VictorySlotRules::StandByMinutes(1800), 30);
  EXPECT_EQ(VictorySlotRules::StandByMinutes(3600), 0);
  EXPECT_EQ(VictorySlotRules::StandByMinutes(5400), 30);
}

}  // namespace

#include "client/shop/profile_rules.h"

namespace {

TEST(ProfileRulesTest, MostUsedFirstWithoutSwappingEqualCounts) {
  std::vector<CardDB> cards;
  const int64_t uses[] = {5, 9, 9, 2};
  for (int i = 0; i < 4; ++i) cards.push_back(CardDB{100 + i, {1, 0}, uses[i]});
  ProfileRules::OrderByUse(cards);
  std::vector<int64_t> ids;
  for (const auto& c : cards) ids.push_back(c.CardId);
  EXPECT_EQ(ids, (std::vector<int64_t>{101, 102, 100, 103})) << "the first 9 is the collection's second card";
}

TEST(ProfileRulesTest, VictoriesOfEachSide) {
  StatisticDB s;
  s.Win = 10;
  s.CoreWin = 4;
  s.RunnerWin = 3;
  s.RunnerCoreWin = 1;
  EXPECT_EQ(ProfileRules::Runner(s).victories, 4);
  EXPECT_EQ(ProfileRules::Runner(s).coreVictories, 1);
  EXPECT_EQ(ProfileRules::Demon(s).victories, 10);
  EXPECT_EQ(ProfileRules::Demon(s).coreVictories, 3);
}

}  // namespace
