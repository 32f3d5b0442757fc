#include "client/data/backend_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace {

std::string Golden(const char* name) {
  auto dir = std::filesystem::path(SKYLATCH_FIXTURES_DIR) / "data" / "golden";
  auto text = prefs::ReadFile(dir / name);
  EXPECT_TRUE(text.has_value()) << name;
  return text.value_or("");
}

class FixedNow : public ::testing::Test {
 protected:
  void SetUp() override {
    Const::SetUtcNowSource([] { return *Const::ParseTimeStamp("2021-03-04T05:06:07Z"); });
  }
  void TearDown() override { Const::SetUtcNowSource(nullptr); }
};

TEST_F(FixedNow, DefaultUserRecordMatchesStoredForm) {
  UserDB user;
  EXPECT_EQ(ordered_json(user).dump(2) + "\n", Golden("user_db_default.json"));
  EXPECT_EQ(user.ToString(), ordered_json(user).dump());
}

TEST_F(FixedNow, DefaultCharacterRecordMatchesStoredForm) {
  NetworkBE::CharacterDB character;
  EXPECT_EQ(ordered_json(character).dump(2) + "\n", Golden("character_db_default.json"));
}

TEST_F(FixedNow, ReadBackIsCheckedAndRoundTrips) {
  UserDB user;
  user.SelectCharacter = 10200101;
  user.MyClass = ClassType::Silver;
  user.Inventory.Gold = 77;
  user.Inventory.Rewards.push_back({1, 2, RewardType::RewardBox, "", true, ThemaType::Rian, {{1, RewardType::Coin, 50, ""}}});
  user.Cards.push_back({21000001, {3, 40}, 2});
  user.DailyGoods.myShopDailyGoodsList.push_back(ShopData{});
  ordered_json j = user;
  auto back = ParseUserDB(j);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(ordered_json(*back), j);

  slog::Capture log;
  struct Case {
    const char* pointer;
    ordered_json value;
  };
  const Case bad[] = {
      {"/Inventory/Gold", ordered_json(int64_t{1} << 31)},
      {"/MyClass", ordered_json(8)},
      {"/Inventory/Rewards/0/Rewards/0/RewardType", ordered_json(3)},
      {"/Level/Level", ordered_json("1")},
      {"/Cards", ordered_json::object()},
      {"/CheckFlag/Opening", ordered_json(1)},
  };
  for (const auto& c : bad) {
    ordered_json broken = j;
    broken[ordered_json::json_pointer(c.pointer)] = c.value;
    EXPECT_FALSE(ParseUserDB(broken).has_value()) << c.pointer;
  }
  EXPECT_TRUE(log.Contains("UserInfo row refused"));
  // Rows written before a member existed read with its default.
  ordered_json old = j;
  old.erase("DailyGoods");
  EXPECT_TRUE(ParseUserDB(old).has_value());
}

TEST(InventoryTest, DiamondSpendsFreeFirstAndRecallsExactly) {
  InventoryDB inv;
  inv.FreeDiamond = 4;
  inv.CostDiamond = 20;
  DiamondSpend spend;
  ASSERT_TRUE(inv.UseDiamond(10, &spend));
  EXPECT_EQ(inv.FreeDiamond, 0);
  EXPECT_EQ(inv.CostDiamond, 14);
  EXPECT_EQ(inv.useFreeDia, 4);
  EXPECT_EQ(inv.useCostDia, 6);
  EXPECT_EQ(spend.free, 4);
  EXPECT_EQ(spend.cost, 6);
  inv.ReCallDiamond();
  EXPECT_EQ(inv.FreeDiamond, 4);
  EXPECT_EQ(inv.CostDiamond, 20);
  EXPECT_EQ(inv.useFreeDia + inv.useCostDia, 0);

  InventoryDB poor;
  poor.FreeDiamond = 3;
  poor.CostDiamond = 5;
  EXPECT_FALSE(poor.UseDiamond(10));
  EXPECT_EQ(poor.GetDiamond(), 8);

  InventoryDB cores;
  cores.MyDailyReward.MyGetCoreCount = 4;
  cores.AddRewardCore(2, 5);
  EXPECT_EQ(cores.MyDailyReward.MyGetCoreCount, 5);
}

TEST(AccountRecordTest, ClassUpAndAttendance) {
  UserDB mythic;
  mythic.MyClass = ClassType::Mythic;
  mythic.Level.Level = 100;
  mythic.AccountClassUp();
  EXPECT_EQ(mythic.MyClass, ClassType::Mythic);
  EXPECT_EQ(mythic.Level.Level, 100);
  UserDB bronze;
  bronze.Level = {100, 12345};
  EXPECT_TRUE(bronze.CheckClassUp());
  bronze.AccountClassUp();
  EXPECT_EQ(bronze.MyClass, ClassType::Silver);
  EXPECT_EQ(bronze.Level.Level, 1);
  EXPECT_EQ(bronze.Level.Exp, 12345);

  DailyCheck check;
  for (int i = 0; i < Const::DAILY_CHECK_MAX_COUNT; ++i) EXPECT_TRUE(check.Receive("t"));
  slog::Capture log;
  EXPECT_FALSE(check.Receive("t"));  // a full season refuses, no index past the flags
  check.Reset(2);
  EXPECT_EQ(check.DailyCheckCurCount, 0);
  EXPECT_EQ(check.DailyCheckRewardReceive, std::vector<bool>(20, false));
  // Counts and arrays from stored rows may disagree with the season length.
  check.DailyCheckRewardReceive.resize(3);
  check.DailyCheckCurCount = 3;
  EXPECT_FALSE(check.Receive("t"));
  check.DailyCheckCurCount = -1;
  EXPECT_FALSE(check.Receive("t"));
  EXPECT_FALSE(check.SetDailyRewardReceive(7, true));
  EXPECT_TRUE(log.Contains("Receive refused"));
}

TEST(DailyGoodsTest, StoresUtcStampWithoutEmptyFraction) {
  DailyGoods goods;
  goods.myBuyDailyGoodsList = {1, 2};
  goods.SetMyTodayDailyGoods(*Const::ParseTimeStamp("2021-03-04T14:06:07+09:00"), {ShopData{}});
  EXPECT_EQ(goods.GetTime(), "2021-03-04T05:06:07Z");
  EXPECT_TRUE(goods.GetMyBuyDailyGoodsList().empty());
  EXPECT_EQ(goods.GetMyTodayDailyGoods().size(), 1u);
}

}  // namespace
