/*
 * Checks the values that the static helpers of Const return: scores, level rewards, chance rolls,
 * display texts, play ids and delays. Helpers that depend on their arguments alone are compared
 * with fixed tables, chosen around the edges of their ranges. The id and delay tests first create
 * an engine on a stepped clock, so time moves there through Step and the outcome does not depend
 * on real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "client/data/const.h"
#include "client/rules/const_match.h"
#include "platform/engine/engine.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

namespace {

// Gain and loss mirror each other: winning at 3 against 10 gives 27, losing at 10 against 3 gives
// -27. Gaps of 12 and 39 both end at 52.
TEST(ConstScore, CalculateScoreTable) {
  struct Case {
    bool win;
    int my, opp, expected;
  } cases[] = {
      {true, 5, 5, 10},  {true, 3, 10, 27},  {false, 10, 3, -27}, {true, 10, 3, 10},
      {false, 3, 10, -10}, {true, 1, 13, 52}, {false, 40, 1, -52}, {true, 1, 2, 16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Const::CalculateScore(c.win, c.my, c.opp), c.expected) << c.win << " " << c.my << " vs " << c.opp;
}

TEST(ConstScore, RewardBandsByAccountLevel) {
  struct Case {
    int level;
    bool core, exp;
    int expected;
  } cases[] = {
      {1, false, false, 10}, {10, false, false, 10}, {11, false, false, 25}, {31, false, false, 158},
      {99, true, true, 122}, {21, true, false, 95},  {15, false, true, 38},  {0, true, true, 36},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Const::GetExpRewardFromAccountLevel(c.level, c.core, c.exp), c.expected) << c.level;
}

TEST(ConstRolls, GambleBoundsWithInjectedRoll) {
  for (int roll = 0; roll <= 100; ++roll) {
    EXPECT_FALSE(Const::GambleResult(0, roll));
    EXPECT_TRUE(Const::GambleResult(101, roll));
  }
  EXPECT_TRUE(Const::GambleResult(100, 99));
  // A roll wins when it is strictly below the chance, so chance 100 still loses to a roll of 100.
  EXPECT_FALSE(Const::GambleResult(100, 100));
  EXPECT_FALSE(Const::GambleResult(30, 30));
  EXPECT_TRUE(Const::GambleResult(30, 29));
}

TEST(ConstRolls, RandomPickWithEmptyRangeGivesMin) {
  EXPECT_EQ(Const::RandomPick(3, 3), 3);
  EXPECT_EQ(Const::RandomPick(5, 2), 5);
  for (int i = 0; i < 50; ++i) {
    // The upper bound is exclusive, so 2 must not come up.
    int v = Const::RandomPick(0, 2);
    EXPECT_TRUE(v == 0 || v == 1);
  }
}

TEST(ConstTexts, DigitAndCreditTables) {
  EXPECT_EQ(Const::STR_DIGIT_00(-5), "0");
  EXPECT_EQ(Const::STR_DIGIT_00(150), "99");
  EXPECT_EQ(Const::STR_DIGIT_00(3.9f), "3");
  EXPECT_EQ(Const::STR_DIGIT_00(42), "42");
  EXPECT_EQ(Const::STR_CREDIT_00(120), "99c");
  // The input holds a backslash followed by the letter n, not real line breaks.
  EXPECT_EQ(Const::RemoveEnterEscape("a\\nb\\n"), "ab");
  EXPECT_EQ(Const::UpdateTick(5, 10, 12), 12);
  EXPECT_EQ(Const::GetUnityTick(3), 30000);
}

TEST(ConstIds, PlayIdsAreUniqueIncreasingAndCarryTheSide) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());  // a frozen clock: every id in one millisecond
  std::set<int64_t> seen;
  int64_t last = 0;
  for (int i = 0; i < 100; ++i) {
    const int side = 1 + i % 2;
    const int64_t id = Const::GetInstantId(side);
    EXPECT_GT(id, last);
    // The last decimal digit is the side, so from side 2 back to side 1 the higher digits must
    // grow for the id to rise.
    EXPECT_EQ(id % 10, side);
    EXPECT_TRUE(seen.insert(id).second);
    last = id;
  }
}

TEST(ConstDelay, CountsGameTimeAndFailsWhenCancelled) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  auto wait = Const::Delay(0.5, {});
  // At 60 frames a second 0.5 s is 30 frames: 29 leave the wait pending and the 30th ends it.
  e.Step(29, 1.0 / 60.0);
  EXPECT_FALSE(wait.IsDone());
  e.Step(1, 1.0 / 60.0);
  EXPECT_TRUE(wait.IsDone());

  task::CancellationTokenSource cts;
  auto cancelled = Const::Delay(0.5, cts.Token());
  e.Step(10, 1.0 / 60.0);
  cts.Cancel();
  e.Step(1, 1.0 / 60.0);
  ASSERT_TRUE(cancelled.IsDone());
  EXPECT_TRUE(cancelled.IsCanceled());
}

TEST(ConstTexts, MegaBytesAndGradeIcons) {
  EXPECT_EQ(Const::GetMegaByte(1024), "1024");
  // 1025 / 1048576 is about 0.00098, shown with three decimals.
  EXPECT_EQ(Const::GetMegaByte(1025), "0.001 MB");
  EXPECT_EQ(Const::GetMegaByte(3 * 1024 * 1024 / 2), "1.500 MB");
  EXPECT_EQ(Const::GetGradeIcon(GradeType::Common), "<sprite=12>");
  EXPECT_EQ(Const::GetGradeIcon(GradeType::Rare), "<sprite=13>");
  EXPECT_EQ(Const::GetGradeIcon(GradeType::Epic), "<sprite=11>");
  EXPECT_EQ(Const::GetGradeIcon(GradeType::Legendary), "<sprite=10>");
  EXPECT_EQ(Const::GetGradeIcon(GradeType::None), "");
}

}  // namespace
