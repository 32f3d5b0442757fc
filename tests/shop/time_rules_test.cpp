// The time rules: stamps, the seconds to local midnight, local-day tests east and west of UTC,
// whole periods, and the countdown's tick below zero.
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/data/const.h"
#include "client/shop/time_limit.h"
#include "client/shop/time_rules.h"
#include "platform/engine/clock.h"
#include "tests/shop/shop_fixture.h"

namespace {

using shop_test::ShopWorld;
using namespace std::chrono;
// Checks the calendar and countdown arithmetic with fixed times and explicit UTC offsets in
// seconds, so most results do not depend on the machine. Stamps are written in UTC, while the end
// of a day is judged by the local date, so the same cases run at offset 0, at 32400 and at -18000.
// The countdown tests share a LeftSec value that CheckLeftTime sets and stepped frames lower; only
// the last test reads the device's own zone.
constexpr int kSeoul = 9 * 3600, kNewYork = -5 * 3600;

class TimeRulesTest : public ShopWorld {};

TEST_F(TimeRulesTest, StampsDropTrailingZerosOfTheFraction) {
  const auto at = Local(2024, 1, 5, 23, 30, 0, 0);
  EXPECT_EQ(TimeRules::Stamp(at), "2024-01-05T23:30:00Z");
  EXPECT_EQ(TimeRules::Stamp(at + milliseconds(500)), "2024-01-05T23:30:00.5Z");
  EXPECT_EQ(TimeRules::Stamp(at + milliseconds(120)), "2024-01-05T23:30:00.12Z");
  // Parsing must give back the exact time, so the shortened fraction .12 has to be read as 120 ms
  // and not as 12.
  EXPECT_EQ(Const::ParseTimeStamp(TimeRules::Stamp(at + milliseconds(120))), at + milliseconds(120));
}

TEST_F(TimeRulesTest, SecondsToLocalMidnight) {
  for (int offset : {0, kSeoul, kNewYork}) {
    // Midnight itself belongs to the new day, so a full 86400 seconds remain and not 0.
    EXPECT_EQ(TimeRules::SecondsToLocalMidnight(Local(2024, 1, 6, 0, 0, 0, offset), offset), 86400) << offset;
    EXPECT_EQ(TimeRules::SecondsToLocalMidnight(Local(2024, 1, 5, 23, 59, 59, offset), offset), 1) << offset;
    // One millisecond is left, and the fraction is dropped, so 0 can appear shortly before the day
    // is over.
    EXPECT_EQ(TimeRules::SecondsToLocalMidnight(Local(2024, 1, 5, 23, 59, 59, offset) + milliseconds(999), offset), 0);
  }
}

// A stamp written at local 08:00 on 5 January is over exactly from local midnight that night,
// wherever the device is: never at once east of UTC, never a day late west of it.
TEST_F(TimeRulesTest, DayTestsCompareLocalCalendarDates) {
  for (int offset : {0, kSeoul, kNewYork}) {
    // Local 08:00 in Seoul is 23:00 UTC on 4 January, so comparing UTC dates would call the stamp
    // a day old at once.
    const std::string stamp = TimeRules::Stamp(Local(2024, 1, 5, 8, 0, 0, offset));
    TimeLimitDaily daily(offset);
    struct Case {
      Const::SystemTime now;
      bool over;
    } cases[] = {{Local(2024, 1, 5, 8, 0, 1, offset), false},
                 {Local(2024, 1, 5, 23, 59, 59, offset), false},
                 {Local(2024, 1, 6, 0, 0, 0, offset), true},
                 {Local(2024, 1, 9, 12, 0, 0, offset), true}};
    for (const auto& c : cases) {
      EXPECT_EQ(TimeRules::IsOverLocalDay(stamp, c.now, offset), c.over) << offset << " " << TimeRules::Stamp(c.now);
      // The daily limit answers 1 however many days have passed: the case on 9 January also gives
      // 1, not 4.
      EXPECT_EQ(daily.CheckOverTime(stamp, c.now), c.over ? 1 : 0) << offset;
    }
  }
  EXPECT_TRUE(TimeRules::IsOverLocalDay("", Local(2024, 1, 5, 8, 0, 0, 0), 0)) << "no stamp: a day long past";
}

TEST_F(TimeRulesTest, WholePeriodsSinceAStampAndNoneForAFutureOne) {
  const auto now = Local(2024, 3, 1, 12, 0, 0, 0);
  TimeLimitSec period(0, nullptr);
  period.elapseSec = 3600;
  // Partial periods are dropped: 7300 / 3600 gives 2 and 7199 gives 1. A negative age is a stamp
  // in the future, which counts as no period.
  struct Case {
    int64_t age;
    int32_t periods;
  } cases[] = {{3599, 0}, {3600, 1}, {7199, 1}, {7300, 2}, {-3600, 0}, {-1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(period.CheckOverTime(TimeRules::Stamp(now - seconds(c.age)), now), c.periods) << c.age;
  // A period of length 0 yields 0 instead of dividing by it, with a readable stamp or an
  // unreadable one.
  period.elapseSec = 0;
  EXPECT_EQ(period.CheckOverTime(TimeRules::Stamp(now - seconds(7300)), now), 0);
  EXPECT_EQ(period.CheckOverTime("garbage", now), 0);
}

TEST_F(TimeRulesTest, PeriodCountdownRunsToItsStampOrOneWholePeriod) {
  const auto now = Local(2024, 3, 1, 12, 0, 0, 0);
  std::string next = TimeRules::Stamp(now + seconds(90) + milliseconds(700));
  // The callback reads next by reference, so each later change to the string is seen by the
  // following CheckLeftTime.
  TimeLimitSec period(0, [&next] { return next; });
  period.elapseSec = 14400;
  period.CheckLeftTime(now);
  // The 90.7 seconds are cut to 90. A stamp in the past gives a negative rest, and an empty one
  // gives the whole period of 14400.
  EXPECT_EQ(period.LeftSec.Value(), 90);
  next = TimeRules::Stamp(now - seconds(30));
  period.CheckLeftTime(now);
  EXPECT_EQ(period.LeftSec.Value(), -30);
  next.clear();
  period.CheckLeftTime(now);
  EXPECT_EQ(period.LeftSec.Value(), 14400);
}

TEST_F(TimeRulesTest, TickKeepsFallingBelowZeroWithoutAServerTime) {
  engine::LifetimeScope owner;
  TimeLimitDaily daily(0);
  daily.Init(0, owner);
  daily.CheckLeftTime(Local(2024, 1, 5, 23, 59, 57, 0));
  EXPECT_EQ(daily.LeftSec.Value(), 3);
  // Three seconds at 60 steps each, plus one step so that the third tick is surely over.
  Step(60 * 3 + 1);
  EXPECT_EQ(daily.LeftSec.Value(), 0);
  Step(60 * 5);
  // The countdown is not held at 0: five more seconds take it to -5.
  EXPECT_EQ(daily.LeftSec.Value(), -5);
  owner.End();
  Step(120);
  EXPECT_EQ(daily.LeftSec.Value(), -5) << "the tick ends with its owner";
}

// Run by two ctest entries, under TZ=Asia/Seoul and TZ=UTC: the device's zone decides the day.
TEST(DeviceZoneTest, TheDeviceZoneDecidesWhenTheDayEnds) {
  const char* tz = std::getenv("TZ");
  const int offset = engine::SystemClock().LocalOffsetSeconds();
  if (tz && std::string(tz) == "Asia/Seoul") {
    EXPECT_EQ(offset, kSeoul);
  }
  if (tz && std::string(tz) == "UTC") {
    EXPECT_EQ(offset, 0);
  }
  using namespace std::chrono;
  const sys_days jan5 = year{2024} / January / 5;
  // Takes the offset away to turn local 08:00 into UTC. Midnight is then 16 hours later in any
  // zone with a fixed offset, which the two checks below approach from either side.
  const auto written = Const::SystemTime(jan5) + hours(8) - seconds(offset);
  const std::string stamp = TimeRules::Stamp(written);
  EXPECT_FALSE(TimeRules::IsOverLocalDay(stamp, written + hours(15) + minutes(59), offset));
  EXPECT_TRUE(TimeRules::IsOverLocalDay(stamp, written + hours(16), offset));
}

}  // namespace
