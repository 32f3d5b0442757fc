/*
 * Checks the small rules behind the lobby's card exchange, tile texts and daily check with plain
 * values, so no scene, account or chart is needed. Most cases sit on an edge: an empty list, a
 * zero step, a full count or an amount just short of a step.
 */
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/lobby/card_exchange.h"
#include "client/lobby/card_tile_texts.h"

TEST(CardExchangeTest, AmountsMoveInWholeSteps) {
  // Of 250 only two whole steps of 100 fit, so the most is 200, and at 3 dia a step that gives 6.
  CardExchange e{250, 100, 3, 0};
  e.Max();
  EXPECT_EQ(e.amount, 200);
  EXPECT_EQ(e.Dia(), 6);
  e.Next();  // 300 passes 250
  EXPECT_EQ(e.amount, 200);
  e.Prior();
  EXPECT_EQ(e.amount, 100);
  // The first of these reaches 0 and the second must stay there, not go negative.
  e.Prior();
  e.Prior();
  EXPECT_EQ(e.amount, 0);

  CardExchange small{50, 100, 3, 0};
  small.Max();
  EXPECT_EQ(small.amount, 0);
  small.Next();
  EXPECT_EQ(small.amount, 0);
  CardExchange exact{100, 100, 3, 0};
  exact.Next();
  EXPECT_EQ(exact.amount, 100);
  EXPECT_EQ(exact.Dia(), 3);
  // A step of 0 must not be divided by: the most is 0, and even a forced amount of 400 is worth no
  // dia.
  CardExchange noStep{500, 0, 3, 0};
  noStep.Max();
  EXPECT_EQ(noStep.amount, 0);
  noStep.amount = 400;
  EXPECT_EQ(noStep.Dia(), 0);
}

TEST(CardTileTextTest, ProgressAndMarkers) {
  auto p = CardProgressOf(false, 30, 50);
  EXPECT_EQ(p.text, "30/50");
  EXPECT_FALSE(p.canLevelUp);
  EXPECT_TRUE(CardProgressOf(false, 50, 50).canLevelUp);
  // At the highest level the experience no longer counts: 70 of 50 still draws an exactly full
  // bar.
  p = CardProgressOf(true, 70, 50);
  EXPECT_EQ(p.text, "Max");
  EXPECT_FALSE(p.canLevelUp);
  EXPECT_EQ(p.value, p.max);

  const std::vector<int64_t> support{5, 7, 9};
  EXPECT_EQ(SupportMarkerText(7, &support, 4), "3/4");
  // Without a list, or with a card that is not in it, the marker is empty.
  EXPECT_EQ(SupportMarkerText(7, nullptr, 4), "");
  EXPECT_EQ(SupportMarkerText(8, &support, 4), "");
}

TEST(CardTileTextTest, NumbersAndLoadingDots) {
  EXPECT_EQ(ThousandsText(12345), "12,345");
  EXPECT_EQ(ThousandsText(999), "999");
  EXPECT_EQ(ThousandsText(1000), "1,000");
  EXPECT_EQ(ThousandsText(0), "0");
  // 5 / 3 is rounded to one decimal; the empty deck below must not divide by zero.
  EXPECT_EQ(AverageCreditText({1, 2, 2}), "1.7");
  EXPECT_EQ(AverageCreditText({}), "0.0");
  EXPECT_EQ(MiniLoadingText("L", 2), "L...");
  EXPECT_EQ(MiniLoadingText("L", 3), "L.");  // wraps at three texts whatever the frame count
}

#include "client/data/backend_records.h"
#include "client/lobby/lobby_daily_check.h"

TEST(DailyCheckRuleTest, OncePerDayAndNeverAfterAFullSeason) {
  // A fixed time keeps the result independent of the day the test runs.
  const auto now = Const::SystemTime{} + std::chrono::hours(24 * 20000);
  DailyCheck fresh;
  EXPECT_TRUE(ShouldOpenDailyCheck(fresh, 1, now));
  DailyCheck full;
  full.DailyCheckCurCount = Const::DAILY_CHECK_MAX_COUNT;
  EXPECT_FALSE(ShouldOpenDailyCheck(full, 1, now));
  full.DailyCheckCurCount = Const::DAILY_CHECK_MAX_COUNT - 1;
  EXPECT_TRUE(ShouldOpenDailyCheck(full, 1, now));
  // A higher configured season starts the count again.
  full.DailyCheckCurCount = Const::DAILY_CHECK_MAX_COUNT;
  // The call also writes to the record: it stores season 2 and sets the count back to 0.
  EXPECT_TRUE(ShouldOpenDailyCheck(full, 2, now));
  EXPECT_EQ(full.DailyCheckSeason, 2);
  EXPECT_EQ(full.DailyCheckCurCount, 0);
}
