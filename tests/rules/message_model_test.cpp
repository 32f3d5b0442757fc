// The message model's dialogue queue and its delayed dialogue action.
#include <gtest/gtest.h>

#include "tests/support/match_harness.h"

namespace {

TEST(MessageModel, AQueuedDialogueIsTheChartRowWithItsThemeAndTheSpeaker) {
  MatchHarness h;
  h.Start();
  IngameDialogueData row;
  row.Num = 77;
  row.ThemaType = ThemaType::Rian;
  row.DialogueType = DialogueType::DemonCore;
  // The row has to be in place before AddDialogue, which finds it by its type. The character id is
  // not taken from the row: it comes from the call's second argument.
  h.Env().dialogueRows[DialogueType::DemonCore] = row;
  std::vector<IngameDialogueData> added;
  h.Main().Message().onDialogAdd = [&](const IngameDialogueData& d) { added.push_back(d); };
  h.Main().Message().AddDialogue(DialogueType::DemonCore, 10000201);
  ASSERT_EQ(h.Main().Message().InGameDialogueMsg.size(), 1u);
  const IngameDialogueData& queued = h.Main().Message().InGameDialogueMsg.back();
  EXPECT_EQ(queued.Num, 77);
  EXPECT_EQ(queued.ThemaType, ThemaType::Rian);
  EXPECT_EQ(queued.DialogueType, DialogueType::DemonCore);
  EXPECT_EQ(queued.CharacterID, 10000201);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].ThemaType, ThemaType::Rian);
}

TEST(MessageModel, TimerDialogueStartRunsTheActionOnceAfterItsTimeUnlessStopped) {
  MatchHarness h;
  h.Start();
  int runs = 0;
  h.Main().Message().TimerDialogueStart(0.5, [&] { ++runs; });
  h.Main().Message().TimerDialogueStart(0.5, nullptr);  // no action: nothing to run
  // 0.45 s falls short of the 0.5 s and the next 0.1 s passes it. The further second shows that
  // the timer does not repeat.
  h.StepSeconds(0.45);
  EXPECT_EQ(runs, 0);
  h.StepSeconds(0.1);
  EXPECT_EQ(runs, 1);
  h.StepSeconds(1);
  EXPECT_EQ(runs, 1);

  h.Main().Message().TimerDialogueStart(0.5, [&] { ++runs; });
  // Stopped before a frame has been stepped, so the pending action is dropped and the count stays
  // at 1.
  h.Main().Message().Stop();
  h.StepSeconds(1);
  EXPECT_EQ(runs, 1);
}

TEST(MessageModel, CardCostStreamIsSampledOncePerFrame) {
  MatchHarness h;
  h.Start();
  CardData card;
  card.SetTotalMana(3);
  std::vector<int32_t> seen;
  // The callback runs as frames are stepped, not inside SetTotalMana, so the 5 that is overwritten
  // within its frame is not delivered.
  auto sub = card.ObservableMana(engine::Lifetime::Process()).Subscribe([&](const int32_t& v) { seen.push_back(v); });
  h.Step();
  card.SetTotalMana(5);
  card.SetTotalMana(-2);  // the last value of the frame wins, read as 0
  h.Step();
  CardData copy = card;
  copy.SetTotalMana(9);  // a copy has its own cost
  h.Step();
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 0}));
  // The stream was made with the process lifetime, while the callback refers to the local seen, so
  // the subscription is ended before the test returns.
  sub.Dispose();
}

}  // namespace
