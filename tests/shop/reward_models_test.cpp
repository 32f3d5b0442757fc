// The home page's timed boxes: the daily box credited by whole periods and capped at 2, taking
// it in one write with a guard against a second take, the restart rule, and the core reward's
// boxes per day with its reset at local midnight.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/shop/reward_models.h"
#include "client/shop/shop_purchase.h"
#include "client/shop/time_rules.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::ShopWorld;
using namespace std::chrono;
using Answer = std::function<void(std::optional<Const::SystemTime>)>;

// Runs the reward models over a real ShopPurchase and the holding backend. The server clock is
// replaced by a queue of unanswered requests, so a test decides when the time arrives and what it
// says.
class RewardModelsTest : public ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    draws.pick = [](int min, int) { return min; };
    draws.percent = [] { return 50.f; };
    shop = std::make_unique<ShopPurchase>(meta, *account, draws);
    // The model's extra change is handed on to OpenBox, which is how the lowered count travels in
    // the same write as the box contents. The box is free here, and the purchase result is reduced
    // to a yes or no for the model.
    open = [this](const std::string& box, const std::string&, ShopPurchase::Extra extra, std::function<void(bool)> done) {
      ++opened;
      return shop->OpenBox(box, ThemaType::Ellie, PriceType::None, 0, extra,
                           [done](ShopPurchase::Result r, const auto&) { done(r == ShopPurchase::Result::Done); });
    };
    // Nothing is answered here; the test calls a stored entry itself, which leaves room to check
    // the state while a request is still open.
    ask = [this](Answer a) { asked.push_back(std::move(a)); };
  }
  // A reference into the live account record, so assignments through it set up the state directly
  // and send no write.
  DailyRewardDB& State() { return account->user().Inventory.MyDailyReward; }
  RandomBoxDraws draws;
  std::unique_ptr<ShopPurchase> shop;
  BoxOpener open;
  AskServerTime ask;
  std::vector<Answer> asked;
  // Counts calls to the opener, including any that the shop turns down, so it shows whether a
  // refused take stopped in the model.
  int opened = 0;
  engine::LifetimeScope owner;
  const Const::SystemTime now = Local(2024, 2, 1, 12, 0, 0, 0);
};

// With a period of 14400 s, 30000 s hold two whole periods, and 1 + 2 is cut to the configured
// maximum of 2. The stamp moves to now, so the remaining 1200 s are dropped and the next box is a
// full period away.
TEST_F(RewardModelsTest, DailyBoxIsCreditedByWholePeriodsUpToTwo) {
  State().MyDailyRewardCount = 1;
  State().MyDailyRewardTime = TimeRules::Stamp(now - seconds(30000));
  DailyRewardModel model(meta, *account, 0);
  model.Init(owner, ask);
  model.CalcServerTime(now);
  EXPECT_EQ(model.DailyRewardCount.Value(), 2) << "1 + 2 periods, capped at 2";
  EXPECT_EQ(State().MyDailyRewardCount, 2);
  EXPECT_EQ(State().MyDailyRewardTime, TimeRules::Stamp(now));
  EXPECT_EQ(State().NextDailyRewardTime, TimeRules::Stamp(now + seconds(14400)));
  EXPECT_EQ(model.Timer().LeftSec.Value(), 14400);
  EXPECT_EQ(be.stored->Inventory.MyDailyReward.MyDailyRewardCount, 2);

  // A stamp in the future credits nothing.
  State().MyDailyRewardCount = 0;
  // The elapsed time is negative here, about minus two periods, and must not lower the count or
  // add to it.
  State().MyDailyRewardTime = TimeRules::Stamp(now + seconds(30000));
  DailyRewardModel ahead(meta, *account, 0);
  ahead.Init(owner, ask);
  ahead.CalcServerTime(now);
  EXPECT_EQ(ahead.DailyRewardCount.Value(), 0);
}

// Walks the stock from 2 to 1 to 0 with writes held. The period restarts when a full stock is
// broken into, since no time was being counted towards a box until then; from 1 to 0 a period is
// already running and must keep its start.
TEST_F(RewardModelsTest, TakingDailyBoxesRestampsOnlyFromAFullStock) {
  State().MyDailyRewardCount = 2;
  State().MyDailyRewardTime = TimeRules::Stamp(now - seconds(100));
  DailyRewardModel model(meta, *account, 0);
  model.Init(owner, ask);
  model.CalcServerTime(now);
  // Switched off after CalcServerTime, so that the take stays unanswered and the second one meets
  // it in progress.
  be.autoAnswer = false;
  ASSERT_TRUE(model.Take(open, ThemaType::Ellie));
  EXPECT_FALSE(model.Take(open, ThemaType::Ellie)) << "one take at a time";
  // The count drops as soon as the take starts, before the backend has answered.
  EXPECT_EQ(model.DailyRewardCount.Value(), 1);
  ASSERT_TRUE(be.AnswerNext(true));
  EXPECT_EQ(be.stored->Inventory.MyDailyReward.MyDailyRewardCount, 1) << "the count left in the write that gave the box";
  // 1000 gold at the start plus the 50 that DailyBox gives when the draw picks its minimum.
  EXPECT_EQ(be.stored->Inventory.Gold, 1050);
  ASSERT_EQ(asked.size(), 1u);
  const auto later = now + seconds(60);
  // The server time is asked for after the box is acknowledged. Its answer sets the new stamp,
  // which goes out as a write of its own and is answered on the next line.
  asked[0](later);
  be.AnswerNext(true);
  EXPECT_EQ(State().MyDailyRewardTime, TimeRules::Stamp(later)) << "from two to one restarts the period";
  asked.clear();

  ASSERT_TRUE(model.Take(open, ThemaType::Ellie));
  be.AnswerNext(true);
  ASSERT_EQ(asked.size(), 1u);
  asked[0](later + seconds(60));
  // The result is not checked, because AnswerNext returns false when nothing is held, and this
  // step need not have sent a write.
  be.AnswerNext(true);
  EXPECT_EQ(State().MyDailyRewardTime, TimeRules::Stamp(later)) << "from one to none does not restamp";
  EXPECT_EQ(State().MyDailyRewardCount, 0);
  EXPECT_FALSE(model.Take(open, ThemaType::Ellie)) << "none waiting";
  // Four takes were tried, and the two refused ones never reached the opener.
  EXPECT_EQ(opened, 2);
}

// The backend refuses at once, so the failure arrives inside Take. Take still returns true,
// because the opening did start, and by then the count is back at 1, the gold is unchanged and no
// server time was requested.
TEST_F(RewardModelsTest, RefusedTakeKeepsTheBoxAndGivesNothing) {
  State().MyDailyRewardCount = 1;
  State().MyDailyRewardTime = TimeRules::Stamp(now);
  DailyRewardModel model(meta, *account, 0);
  model.Init(owner, ask);
  model.CalcServerTime(now);
  be.accept = false;
  ASSERT_TRUE(model.Take(open, ThemaType::Ellie));
  EXPECT_EQ(model.DailyRewardCount.Value(), 1);
  EXPECT_EQ(State().MyDailyRewardCount, 1);
  EXPECT_EQ(account->user().Inventory.Gold, 1000);
  EXPECT_TRUE(asked.empty());
}

// Two seconds of the period are left at the start, and 361 frames are a little over 6 s. The
// countdown therefore spends about 4 s at zero, long enough for a repeated request to show up.
TEST_F(RewardModelsTest, CountdownAtZeroAsksOnceAndCreditsWithTheAnswer) {
  State().MyDailyRewardCount = 0;
  State().MyDailyRewardTime = TimeRules::Stamp(now - seconds(14398));
  State().NextDailyRewardTime = TimeRules::Stamp(now + seconds(2));
  DailyRewardModel model(meta, *account, 0);
  model.Init(owner, ask);
  model.CalcServerTime(now);
  Step(60 * 6 + 1);
  ASSERT_EQ(asked.size(), 1u) << "no repeated requests while one is unanswered";
  EXPECT_EQ(model.DailyRewardCount.Value(), 0) << "nothing credited before the answer";
  // 14398 + 6 s is 14404 s since the stamp, one whole period, so one box is credited and the
  // countdown starts again at 14400.
  asked[0](now + seconds(6));
  EXPECT_EQ(model.DailyRewardCount.Value(), 1);
  EXPECT_EQ(model.Timer().LeftSec.Value(), 14400);
  Step(60 * 3);
  EXPECT_EQ(asked.size(), 1u);
}

// A box costs 5 cores, so 10 cores pay for two. The second model starts with 7: one box leaves 2,
// too few for another, and the new day carries 7 - 5 = 2 over as earned while the spent count
// returns to 0.
TEST_F(RewardModelsTest, CoreBoxesPerDayAndTheResetCarriesUnspentCores) {
  State().MyConnectionTime = TimeRules::Stamp(now);
  State().MyGetCoreCount = 10;
  CoreRewardModel model(meta, *account, 0);
  model.Init(owner, ask);
  model.CalcServerTime(now);
  EXPECT_TRUE(model.CanCoreReward());
  EXPECT_TRUE(model.Take(open, ThemaType::Ellie));
  EXPECT_TRUE(model.Take(open, ThemaType::Ellie));
  EXPECT_EQ(model.MyUseCoreCount.Value(), 10);
  EXPECT_FALSE(model.Take(open, ThemaType::Ellie)) << "the day's cores are spent";
  EXPECT_EQ(be.stored->Inventory.MyDailyReward.UseCoreCount, 10);
  // 100 free and 50 paid dia at the start, plus twice 5.
  EXPECT_EQ(account->user().Inventory.GetDiamond(), 160) << "two core boxes of 5 free dia";

  State().MyGetCoreCount = 7;
  State().UseCoreCount = 0;
  CoreRewardModel seven(meta, *account, 0);
  seven.Init(owner, ask);
  EXPECT_TRUE(seven.Take(open, ThemaType::Ellie));
  EXPECT_FALSE(seven.Take(open, ThemaType::Ellie));
  seven.CalcServerTime(Local(2024, 2, 2, 0, 0, 1, 0));
  EXPECT_EQ(seven.MyGetCoreCount.Value(), 2);
  EXPECT_EQ(seven.MyUseCoreCount.Value(), 0);
}

// The two instants are chosen so that UTC dates would give the wrong answer both times. 09:00
// local is 00:00 UTC, a new UTC day but the same local one; the next local midnight is 15:00 UTC,
// a new local day inside the same UTC day. The reset leaves 10 - 5 = 5 cores.
TEST_F(RewardModelsTest, CoreDayResetsAtLocalMidnightEastOfUtc) {
  constexpr int kSeoul = 9 * 3600;
  State().MyConnectionTime = TimeRules::Stamp(Local(2024, 1, 5, 8, 0, 0, kSeoul));  // 23:00 UTC the day before
  State().MyGetCoreCount = 10;
  State().UseCoreCount = 5;
  CoreRewardModel model(meta, *account, kSeoul);
  model.Init(owner, ask);
  Step(2);
  EXPECT_TRUE(asked.empty()) << "no request before a server time has set the countdown";
  model.CalcServerTime(Local(2024, 1, 5, 9, 0, 0, kSeoul));
  EXPECT_EQ(model.MyUseCoreCount.Value(), 5) << "the same local day: no reset";
  model.CalcServerTime(Local(2024, 1, 6, 0, 0, 0, kSeoul));
  EXPECT_EQ(model.MyUseCoreCount.Value(), 0);
  EXPECT_EQ(model.MyGetCoreCount.Value(), 5);
}

}  // namespace
