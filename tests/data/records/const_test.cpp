/*
 * Checks the time stamps, day change, random rolls and id arithmetic of Const. Times are built in
 * UTC by At and passed in explicitly, so no result depends on the clock or time zone of the
 * machine.
 */
#include "client/data/const.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Takes calendar fields as UTC and adds the time of day to midnight of that date.
Const::SystemTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  auto days = sys_days(year(y) / mo / d);
  return Const::SystemTime(days) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
}

// The fraction drops its trailing zeros and vanishes when it is zero: 500 ms prints as .5, 120 ms
// as .12, but 7 ms needs .007.
TEST(ConstTest, TimeStampFormFromUtc) {
  struct Case {
    Const::SystemTime t;
    const char* text;
  };
  const Case cases[] = {
      {At(2021, 3, 4, 5, 6, 7), "2021-03-04T05:06:07Z"},
      {At(2021, 3, 4, 5, 6, 7, 500), "2021-03-04T05:06:07.5Z"},
      {At(2021, 3, 4, 5, 6, 7, 120), "2021-03-04T05:06:07.12Z"},
      {At(1999, 12, 31, 23, 59, 59, 7), "1999-12-31T23:59:59.007Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Const::ToTimeStamp(c.t), c.text);
    EXPECT_EQ(Const::ParseTimeStamp(c.text), c.t) << c.text;
  }
  // The offset is subtracted to reach UTC: 07:06:07 at +02:00 is 05:06:07.
  EXPECT_EQ(Const::ParseTimeStamp("2021-03-04T07:06:07+02:00"), At(2021, 3, 4, 5, 6, 7));
  EXPECT_FALSE(Const::ParseTimeStamp("2021-13-04T05:06:07Z").has_value());
  EXPECT_FALSE(Const::ParseTimeStamp("yesterday").has_value());
}

TEST(ConstTest, NewDayBeginsAtLocalMidnight) {
  std::string last = Const::ToTimeStamp(At(2024, 5, 1, 23, 59, 0));
  EXPECT_FALSE(Const::IsOverDayFromLastAccessTime(At(2024, 5, 1, 23, 59, 59), last));
  // One minute has passed, yet it is a new day: the date counts, not the time elapsed.
  EXPECT_TRUE(Const::IsOverDayFromLastAccessTime(At(2024, 5, 2, 0, 0, 0), last));
  // UTC 23:59 is already 08:59 of the next day at +9 h: that day ends at the next midnight.
  EXPECT_FALSE(Const::IsOverDayFromLastAccessTime(At(2024, 5, 2, 23, 0, 0), last, 9 * 3600));
  EXPECT_TRUE(Const::IsOverDayFromLastAccessTime(At(2024, 5, 3, 0, 0, 0), last, 9 * 3600));
}

TEST(ConstTest, RollsStayInTheirRanges) {
  // A fixed seed makes the run repeatable, so finding both ends in 5000 rolls does not depend on
  // luck.
  Const::SeedRandom(7);
  int lowest = 100, highest = 0;
  for (int i = 0; i < 5000; ++i) {
    int r = Const::Random();
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
    // A chance of 0 fails even on a roll of 0, and 101 passes even on a roll of 100.
    EXPECT_FALSE(Const::GambleResult(0));
    EXPECT_TRUE(Const::GambleResult(101));
    int pick = Const::RandomPick(2, 5);
    EXPECT_TRUE(pick >= 2 && pick < 5);
  }
  // Random includes both ends, unlike RandomPick, whose upper bound is left out.
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 100);
  // An empty range gives its lower bound.
  EXPECT_EQ(Const::RandomPick(3, 3), 3);
}

TEST(ConstTest, TextAreaAndLevelIds) {
  // The input holds a backslash and an n as two characters, which become one line feed.
  EXPECT_EQ(Const::ConvertTextArea("a\\nb\\nc"), "a\nb\nc");
  EXPECT_EQ(Const::ConvertTextArea(""), "");
  // The level is added in thousands: 22000011 + 3 * 1000 = 22003011.
  EXPECT_EQ(Const::GetLevelID(22000011, 3), 22003011);
  EXPECT_EQ(Const::GetLevelID(22000011, 0), 22000011);
}

}  // namespace
