// The attendance sheet: a fresh season's first day at once, one day per local day, only the
// due day can be received, a receipt counts only once its write was acknowledged, and nothing is
// due outside the season's days.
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

// Server time is under the test's control: ask only parks the answer callback in asked, and a test
// calls asked[i] with a time, or with nullopt for a failed request, when the reply should arrive.
class DailyCheckTest : public ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    ask = [this](Answer a) { asked.push_back(std::move(a)); };
  }
  // Returns a reference into the account, so what a test sets here is what a model built on that
  // account afterwards starts from.
  DailyCheck& Check() { return account->user().DailyCheck; }
  DailyCheckModel::AskServerTime ask;
  std::vector<Answer> asked;
};

TEST_F(DailyCheckTest, FreshSeasonGivesDayOneWithoutAskingTheServer) {
  DailyCheckModel model(meta, *account, 0);
  bool ready = false;
  // With no season dates configured, ready has to run inside Show itself, since no answer is ever
  // delivered here. Days are counted from zero, so ReceiveDay() 0 is day one and -1 means nothing
  // is due.
  model.Show(ask, [&] { ready = true; });
  EXPECT_TRUE(ready);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(model.ReceiveDay(), 0);
}

// The calendar date decides, not the hours passed: after a receipt at 23:50, nothing is due at
// 23:59:59 and index 3 is due one second later. The offsets catch a comparison by UTC date: at +9
// hours, 23:50 and the following midnight are 14:50 and 15:00 UTC of the same day.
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
    // The sheet has 20 days, indices 0 to 19: with 19 received the last one is still due, with 20
    // there is none left.
    EXPECT_EQ(DailyCheckModel::CalcCanReceiveDailyReward(Local(2024, 2, 1, 0, 0, 0, offset), 19, received, offset), 19);
  }
}

TEST_F(DailyCheckTest, OnlyTheDueDayIsReceivedAndOnlyAfterItsWrite) {
  const auto now = Local(2024, 1, 6, 10, 0, 0, 0);
  // Twenty hours before 10:00 is 14:00 on the day before, so index 2 is due although a full 24
  // hours have not passed.
  Check().checkTime = TimeRules::Stamp(now - std::chrono::hours(20));
  Check().DailyCheckCurCount = 2;
  Check().DailyCheckRewardReceive[0] = Check().DailyCheckRewardReceive[1] = true;
  DailyCheckModel model(meta, *account, 0);
  model.Show(ask, nullptr);
  ASSERT_EQ(asked.size(), 1u);
  asked[0](now);
  ASSERT_EQ(model.ReceiveDay(), 2);
  asked.clear();
  // These are turned down on the spot, without a server request: -1 and 20 lie outside the sheet,
  // 0 and 1 are already received, 3 and 19 are not due yet.
  for (int day : {-1, 0, 1, 3, 19, 20}) EXPECT_FALSE(model.TryReceive(day, ask, nullptr)) << day;
  EXPECT_TRUE(asked.empty());

  std::vector<Give> gives;
  auto done = [&](Give g, const DailyCheckData*) { gives.push_back(g); };
  // A failed server request stores nothing and leaves the day due.
  ASSERT_TRUE(model.TryReceive(2, ask, done));
  // A rejected call adds nothing to asked, so the three accepted attempts below find their
  // callbacks at indices 0, 1 and 2.
  EXPECT_FALSE(model.TryReceive(2, ask, done)) << "one receipt at a time";
  asked[0](std::nullopt);
  EXPECT_EQ(model.ReceiveDay(), 2);
  // A refused write takes the receipt and its gold back.
  be.accept = false;
  ASSERT_TRUE(model.TryReceive(2, ask, done));
  // The server time arrives but the write is refused, so the count, the day's flag and the gold
  // must all read as they did before the attempt, and the day stays due for another try.
  asked[1](now);
  EXPECT_EQ(Check().DailyCheckCurCount, 2);
  EXPECT_FALSE(Check().DailyCheckRewardReceive[2]);
  EXPECT_EQ(account->user().Inventory.Gold, 1000);
  EXPECT_EQ(model.ReceiveDay(), 2);
  be.accept = true;
  ASSERT_TRUE(model.TryReceive(2, ask, done));
  asked[2](now);
  // A missing server time and a refused write both report Failed. There are exactly three entries,
  // one for each accepted attempt, so the call rejected while busy never reached done.
  EXPECT_EQ((gives), (std::vector<Give>{Give::Failed, Give::Failed, Give::Received}));
  EXPECT_EQ(be.stored->DailyCheck.DailyCheckCurCount, 3);
  EXPECT_TRUE(be.stored->DailyCheck.DailyCheckRewardReceive[2]);
  EXPECT_EQ(be.stored->DailyCheck.checkTime, TimeRules::Stamp(now));
  EXPECT_EQ(be.stored->Inventory.Gold, 1103) << "day 3 gives 103 gold in the same write";
  EXPECT_EQ(model.ReceiveDay(), -1);
  EXPECT_FALSE(model.TryReceive(2, ask, done)) << "received once";
}

TEST_F(DailyCheckTest, SeasonDaysRunFromTheFirstToTheLastLocalDayIncluded) {
  const auto at = &ShopWorld::Local;
  for (int offset : {0, 9 * 3600, -5 * 3600}) {
    // The last day counts in full, up to 23:59:59. The date in December 2027 has a month and day
    // that fit the season, so a check that ignored the year would wrongly let it in.
    struct Case {
      Const::SystemTime now;
      bool in;
    } cases[] = {
        {at(2026, 6, 30, 23, 59, 59, offset), false},  // the day before the first
        {at(2026, 7, 1, 0, 0, 0, offset), true},       // the first day
        {at(2026, 12, 31, 23, 59, 59, offset), true},  // the last day
        {at(2027, 1, 1, 0, 0, 0, offset), false},      // the day after
        {at(2027, 12, 28, 12, 0, 0, offset), false},
    };
    for (const auto& c : cases)
      EXPECT_EQ(TimeRules::IsInLocalDays("2026.07.01", "2026.12.31", c.now, offset), c.in)
          << offset << " " << TimeRules::Stamp(c.now);
  }
  const auto late = at(2030, 1, 1, 0, 0, 0, 0);
  EXPECT_FALSE(TimeRules::IsInLocalDays("", "2026.12.31", late, 0)) << "an open first day";
  EXPECT_TRUE(TimeRules::IsInLocalDays("2026.07.01", "", late, 0)) << "an open last day";
  // The time tested is in 2030, later than any date these strings resemble, so true means that an
  // unreadable last day is dropped and treated like an open one.
  for (const char* unreadable : {"2026.13.01", "2026.02.30", "2026-12-31", "2026.12.31x", "soon"})
    EXPECT_TRUE(TimeRules::IsInLocalDays("", unreadable, late, 0)) << unreadable;
}

TEST_F(DailyCheckTest, NothingIsDuePastTheSeasonsLastDay) {
  Config({{"DAILY_CHECK_START_DAY", "2026.07.01"}, {"DAILY_CHECK_END_DAY", "2026.12.31"}});
  const auto lastDay = Local(2026, 12, 31, 10, 0, 0, 0);
  const auto dayAfter = Local(2027, 1, 1, 0, 0, 1, 0);
  const auto firstDay = Local(2026, 7, 1, 0, 0, 0, 0);

  // A fresh season offers day 1 at once; the server's now takes it back past the season only.
  for (auto [now, due] : {std::pair{firstDay, 0}, {lastDay, 0}, {dayAfter, -1}}) {
    asked.clear();
    DailyCheckModel model(meta, *account, 0);
    // With season dates set, even a fresh sheet asks the server, but it calls ready without
    // waiting. An answer inside the season changes nothing and leaves one call; an answer past it
    // withdraws the day and calls ready a second time.
    int readies = 0;
    model.Show(ask, [&] { ++readies; });
    EXPECT_EQ(model.ReceiveDay(), 0);
    ASSERT_EQ(asked.size(), 1u);
    asked[0](now);
    EXPECT_EQ(model.ReceiveDay(), due) << TimeRules::Stamp(now);
    EXPECT_EQ(readies, due == 0 ? 1 : 2) << "the sheet is told when the day is taken back";
  }

  // Mid-season: the next day is due on the last day, not the day after.
  Check().checkTime = TimeRules::Stamp(Local(2026, 12, 20, 10, 0, 0, 0));
  // The count of receipts picks the next day, not the calendar: eleven days after the last
  // receipt, index 2 is still the one due.
  Check().DailyCheckCurCount = 2;
  Check().DailyCheckRewardReceive[0] = Check().DailyCheckRewardReceive[1] = true;
  for (auto [now, due] : {std::pair{lastDay, 2}, {dayAfter, -1}}) {
    asked.clear();
    DailyCheckModel model(meta, *account, 0);
    model.Show(ask, nullptr);
    ASSERT_EQ(asked.size(), 1u);
    asked[0](now);
    EXPECT_EQ(model.ReceiveDay(), due) << TimeRules::Stamp(now);
  }

  // Due on the last day, touched after midnight: refused, nothing stored or given.
  asked.clear();
  DailyCheckModel model(meta, *account, 0);
  model.Show(ask, nullptr);
  asked[0](lastDay);
  std::vector<Give> gives;
  // TryReceive asks for the time again, and this second answer decides, not the one that Show
  // received. Unlike Failed, which leaves the day due for a retry, Refused also withdraws it, and
  // the model must be free again afterwards.
  ASSERT_TRUE(model.TryReceive(2, ask, [&](Give g, const DailyCheckData*) { gives.push_back(g); }));
  asked[1](dayAfter);
  EXPECT_EQ(gives, (std::vector<Give>{Give::Refused}));
  EXPECT_EQ(Check().DailyCheckCurCount, 2);
  EXPECT_EQ(account->user().Inventory.Gold, 1000);
  EXPECT_EQ(model.ReceiveDay(), -1);
  EXPECT_FALSE(model.Busy());
}

// The price is the time left divided by the rate, rounded up: 60/60 costs 1, 61/60 costs 2, and
// nothing left costs 0. A rate of zero or less acts like 60, so 120 costs 2. StandByMinutes gives
// the minutes beyond whole hours: 5400 seconds are 90 minutes, so 30.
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

// The order must be stable: cards 101 and 102 both have 9 uses and keep their collection order,
// which an unstable sort would not guarantee.
TEST(ProfileRulesTest, MostUsedFirstWithoutSwappingEqualCounts) {
  std::vector<CardDB> cards;
  const int64_t uses[] = {5, 9, 9, 2};
  for (int i = 0; i < 4; ++i) cards.push_back(CardDB{100 + i, {1, 0}, uses[i]});
  ProfileRules::OrderByUse(cards);
  std::vector<int64_t> ids;
  for (const auto& c : cards) ids.push_back(c.CardId);
  EXPECT_EQ(ids, (std::vector<int64_t>{101, 102, 100, 103})) << "the first 9 is the collection's second card";
}

// The expected values fit ordinary and core wins being added up, with the demon's share being what
// the runner's leaves: the runner has 3 + 1 = 4, the demon (10 - 3) + (4 - 1) = 10, of which 4 - 1
// = 3 are core victories.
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
