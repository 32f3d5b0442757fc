/*
 * Pins the stored JSON form of the user and character records and the rules those records keep
 * themselves. The FixedNow tests compare records with golden files, read them back through the
 * parsers and feed the user parser damaged rows. The remaining tests call the records directly,
 * without account or writer: diamond spending and recall, class changes, attendance and the daily
 * goods list. The clock is replaced only in FixedNow, so those other tests pass their times in.
 */
#include "client/data/backend_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/data/const.h"
#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace {

std::string Golden(const char* name) {
  auto dir = std::filesystem::path(SKYLATCH_FIXTURES_DIR) / "data" / "golden";
  auto text = prefs::ReadFile(dir / name);
  // A missing file is reported by name and the test goes on with an empty string, so the
  // comparison fails too.
  EXPECT_TRUE(text.has_value()) << name;
  return text.value_or("");
}

class FixedNow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps time stamps taken from Const the same on each run, so that they can match a stored
    // file. The source is process-wide and is put back in TearDown.
    Const::SetUtcNowSource([] { return *Const::ParseTimeStamp("2021-03-04T05:06:07Z"); });
  }
  void TearDown() override { Const::SetUtcNowSource(nullptr); }
};

TEST_F(FixedNow, DefaultUserRecordMatchesStoredForm) {
  UserDB user;
  // ordered_json keeps the order in which members were added, so key order is part of the
  // comparison. The added newline matches the end of the golden file.
  EXPECT_EQ(ordered_json(user).dump(2) + "\n", Golden("user_db_default.json"));
  EXPECT_EQ(user.ToString(), ordered_json(user).dump());
}

TEST_F(FixedNow, DefaultCharacterRecordMatchesStoredForm) {
  NetworkBE::CharacterDB character;
  EXPECT_EQ(ordered_json(character).dump(2) + "\n", Golden("character_db_default.json"));
}

// Every member of every stored record set away from its default, so a member left out of a
// record's field list, written out of order or in another form shows in the stored text.
TEST_F(FixedNow, FilledRecordsMatchStoredFormAndReadBack) {
  UserDB user;
  user.SelectCharacter = 10200101;
  user.Level = {12, 3400};
  user.MyClass = ClassType::Gold;
  user.ArenaGrade = 3;
  auto& inv = user.Inventory;
  inv.Gold = 1500;
  inv.FreeDiamond = 20;
  inv.CostDiamond = 7;
  inv.ResetScroll = 2;
  inv.AccountRewards = {{5, 2}};
  inv.MyDailyReward = {"2021-03-01T00:00:00Z", 4, 1, 2, "2021-03-02T00:00:00Z", "2021-03-03T00:00:00Z"};
  inv.Rewards = {{9001, 42, RewardType::RewardBox, "2021-03-04T05:06:07Z", true, ThemaType::Rian,
                  {{77, RewardType::Coin, 50, "r"}, {78, RewardType::Card, 1, ""}}}};
  inv.useFreeDia = 3;
  inv.useCostDia = 1;
  user.Cards = {{21000101, {2, 30}, 9}, {22000102, {1, 0}, 0}};
  int64_t n = 1;
  // Gives the six counters the values 1 to 6, so two swapped members would change the text.
  for (int64_t* f : {&user.Statistic.GamePlayCount, &user.Statistic.Win, &user.Statistic.CoreWin,
                     &user.Statistic.RunnerWin, &user.Statistic.PotionCardCount, &user.Statistic.UseCardCount})
    *f = n++;
  // Neighbouring flags differ, so a shift by one place shows.
  user.CheckFlag = {true, false, true, false, true};
  user.DailyCheck.checkTime = "2021-03-04T00:00:00Z";
  user.DailyCheck.DailyCheckRewardReceive[0] = true;
  user.DailyCheck.DailyCheckRewardReceive[1] = true;
  user.DailyCheck.DailyCheckCurCount = 2;
  user.DailyCheck.DailyCheckSeason = 4;
  ShopData offer;
  offer.used = UsedState::TRUE;
  offer.num = 5001;
  offer.name = "box";
  offer.itemCategory = ItemCategory::Daily;
  offer.itemType = ItemType::DailyFree;
  offer.price = 120;
  // This rate and the next have exact binary values, so no rounding digits appear in the text.
  offer.saleRate = 0.5f;
  offer.bonusRate = 1.25f;
  offer.sortWeight = 3;
  offer.priceType = PriceType::Dia;
  offer.amount = 2;
  offer.chanceName = "chance";
  offer.spriteName = "icon_box";
  offer.desc = "a box";
  offer.instanceID = 314;
  user.DailyGoods.checkTime = "2021-03-04T00:00:00Z";
  user.DailyGoods.myShopDailyGoodsList = {offer};
  user.DailyGoods.myBuyDailyGoodsList = {314, 315};
  const ordered_json userJson = user;
  EXPECT_EQ(userJson.dump(2) + "\n", Golden("user_db_filled.json"));
  auto userBack = ParseUserDB(userJson);
  ASSERT_TRUE(userBack.has_value());
  // Both sides are compared as JSON, which checks each stored member without needing equality
  // operators on the records.
  EXPECT_EQ(ordered_json(*userBack), userJson);

  NetworkBE::CharacterDB character;
  character.CharacterId = 10100101;
  character.IsBuy = true;
  character.UsedSkillPoint = 4;
  character.SelectDeck = 1;
  character.Score = 880;
  character.Level = {6, 120};
  character.Skills = {{31000101, {2, 5}}};
  // One filled deck and one empty deck, so the form of an empty card list is covered as well.
  character.Decks = {{0, true, {21000101, 21000102}}, {1, false, {}}};
  const ordered_json characterJson = character;
  EXPECT_EQ(characterJson.dump(2) + "\n", Golden("character_db_filled.json"));
  auto characterBack = ParseCharacterDB(characterJson);
  ASSERT_TRUE(characterBack.has_value());
  EXPECT_EQ(ordered_json(*characterBack), characterJson);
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
  // Each case breaks a single rule: a number one above the 32-bit maximum of 2147483647, two enum
  // values that are not accepted, text for a number, an object for an array and a number for a
  // flag. One bad member, however deep, refuses the whole row.
  const Case bad[] = {
      {"/Inventory/Gold", ordered_json(int64_t{1} << 31)},
      {"/MyClass", ordered_json(8)},
      {"/Inventory/Rewards/0/Rewards/0/RewardType", ordered_json(3)},
      {"/Level/Level", ordered_json("1")},
      {"/Cards", ordered_json::object()},
      {"/CheckFlag/Opening", ordered_json(1)},
  };
  for (const auto& c : bad) {
    // A fresh copy for each case, so the previous damage can't be what causes the refusal.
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
  // The split of 4 free and 6 paid is kept twice: in the record's own use counters, which
  // ReCallDiamond works from, and in spend, which belongs to the caller.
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
  // Recall also clears the counters, so the same spend isn't left there to be returned again.
  EXPECT_EQ(inv.useFreeDia + inv.useCostDia, 0);

  InventoryDB poor;
  poor.FreeDiamond = 3;
  poor.CostDiamond = 5;
  // 3 + 5 is less than 10. The refusal takes nothing, not even the free part, and the spend
  // argument may be left out.
  EXPECT_FALSE(poor.UseDiamond(10));
  EXPECT_EQ(poor.GetDiamond(), 8);

  InventoryDB cores;
  cores.MyDailyReward.MyGetCoreCount = 4;
  // 4 + 2 would be 6; the second argument caps the count at 5.
  cores.AddRewardCore(2, 5);
  EXPECT_EQ(cores.MyDailyReward.MyGetCoreCount, 5);
}

TEST(AccountRecordTest, ClassUpAndAttendance) {
  UserDB mythic;
  mythic.MyClass = ClassType::Mythic;
  mythic.Level.Level = 100;
  // Mythic has no class above it, so the call must not reset the level to 1 either.
  mythic.AccountClassUp();
  EXPECT_EQ(mythic.MyClass, ClassType::Mythic);
  EXPECT_EQ(mythic.Level.Level, 100);
  UserDB bronze;
  bronze.Level = {100, 12345};
  EXPECT_TRUE(bronze.CheckClassUp());
  bronze.AccountClassUp();
  EXPECT_EQ(bronze.MyClass, ClassType::Silver);
  EXPECT_EQ(bronze.Level.Level, 1);
  // Only the level restarts on a class change; experience is carried over.
  EXPECT_EQ(bronze.Level.Exp, 12345);

  DailyCheck check;
  for (int i = 0; i < Const::DAILY_CHECK_MAX_COUNT; ++i) EXPECT_TRUE(check.Receive("t"));
  slog::Capture log;
  EXPECT_FALSE(check.Receive("t"));  // a full season refuses, no index past the flags
  // A new season starts with the count at zero and all 20 flags cleared.
  check.Reset(2);
  EXPECT_EQ(check.DailyCheckCurCount, 0);
  EXPECT_EQ(check.DailyCheckRewardReceive, std::vector<bool>(20, false));
  // Counts and arrays from stored rows may disagree with the season length.
  check.DailyCheckRewardReceive.resize(3);
  // A count of 3 is well within a season but already one past the last of the three flags, so the
  // array's real size has to be checked too.
  check.DailyCheckCurCount = 3;
  EXPECT_FALSE(check.Receive("t"));
  // A negative count would index before the first flag.
  check.DailyCheckCurCount = -1;
  EXPECT_FALSE(check.Receive("t"));
  // The direct setter checks its index as well: 7 is outside three flags.
  EXPECT_FALSE(check.SetDailyRewardReceive(7, true));
  EXPECT_TRUE(log.Contains("Receive refused"));
}

TEST(DailyGoodsTest, StoresUtcStampWithoutEmptyFraction) {
  DailyGoods goods;
  goods.myBuyDailyGoodsList = {1, 2};
  // 14:06:07 at +09:00 is 05:06:07 UTC. Setting the new day's goods also empties the list of goods
  // already bought, which held 1 and 2.
  goods.SetMyTodayDailyGoods(*Const::ParseTimeStamp("2021-03-04T14:06:07+09:00"), {ShopData{}});
  EXPECT_EQ(goods.GetTime(), "2021-03-04T05:06:07Z");
  EXPECT_TRUE(goods.GetMyBuyDailyGoodsList().empty());
  EXPECT_EQ(goods.GetMyTodayDailyGoods().size(), 1u);
}

}  // namespace
