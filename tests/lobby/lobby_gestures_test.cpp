#include <gtest/gtest.h>

#include <vector>

#include "client/lobby/lobby_page_swipe.h"
#include "client/lobby/lobby_wheel_model.h"

namespace {
// Replays a recorded drag: begin at `x0`, then each x in turn.
LobbyPageSwipe::End Replay(LobbyPageSwipe& s, float x0, float y, const std::vector<float>& xs, bool prior = true,
                           bool next = true) {
  s.Begin(x0, y, prior, next);
  for (float x : xs) s.Drag(x);
  return s.Finish();
}
std::vector<float> Path(float from, float to, int steps) {
  std::vector<float> v;
  for (int i = 1; i <= steps; ++i) v.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
  return v;
}
}  // namespace

TEST(PageSwipeTest, RecordedDragsDecideMoveOrRevert) {
  using End = LobbyPageSwipe::End;
  struct Row {
    const char* name;
    float x0;
    std::vector<float> xs;
    bool prior, next;
    End end;
  };
  const std::vector<Row> rows = {
      // 400 px slowly (40 steps of 10: the last four sum to 40 < 75) springs back.
      {"slow 400 left", 700, Path(700, 300, 40), true, true, End::Revert},
      // Past half a page (540) moves even when slow.
      {"slow 600 left", 800, Path(800, 200, 60), true, true, End::Move},
      {"slow exactly half", 800, Path(800, 260, 54), true, true, End::Revert},
      // A flick: a short drag whose last four steps sum to 75 or more.
      {"flick 76", 600, {598, 579, 560, 541, 522}, true, true, End::Move},
      {"flick 74.9", 600, {598, 579.3f, 560.6f, 541.9f, 523.1f}, true, true, End::Revert},
      {"towards no page", 300, Path(300, 1000, 7), false, true, End::Revert},
      {"zero distance", 500, {520, 500}, true, true, End::Revert},
  };
  for (const auto& r : rows) {
    LobbyPageSwipe s(1080, 1080, 1920);
    EXPECT_EQ(Replay(s, r.x0, 1500, r.xs, r.prior, r.next), r.end) << r.name;
  }
}

TEST(PageSwipeTest, TheNeighboursFollowTheFingerFromWhereItWentDown) {
  LobbyPageSwipe s(1080, 1080, 1920);
  s.Begin(800, 1500, true, true);
  EXPECT_TRUE(s.Drag(790));  // places the neighbours; they move from the next step on
  EXPECT_EQ(s.NeighbourStep(), 0.f);
  // The first step's 10 px are not lost: the neighbours catch up with the finger.
  float moved = 0;
  for (float x : {780.f, 700.f, 699.f, 650.f}) {
    s.Drag(x);
    moved += s.NeighbourStep();
  }
  EXPECT_FLOAT_EQ(moved, 650.f - 800.f);
}

TEST(PageSwipeTest, NoNeighbourKeepsTheDarkeningAtZero) {
  LobbyPageSwipe s(1080, 1080, 1920);
  s.Begin(300, 1500, false, true);
  s.Drag(320);
  s.Drag(600);
  EXPECT_EQ(s.FadeAlpha(), 0.f);
  s.Begin(600, 1500, true, true);
  s.Drag(590);
  s.Drag(330);
  EXPECT_FLOAT_EQ(s.FadeAlpha(), 270.f / 1080.f * 0.75f);
}

TEST(PageSwipeTest, BackGestureAtTheLowerRimNeedsFiveDragEvents) {
  struct Row {
    float x, y;
    int events;
    LobbyPageSwipe::End end;
  };
  const std::vector<Row> rows = {
      {79, 100, 5, LobbyPageSwipe::End::AskQuit}, {79, 100, 4, LobbyPageSwipe::End::None},
      {1001, 959, 5, LobbyPageSwipe::End::AskQuit},
      // Not at the rim, or in the upper half: an ordinary swipe.
      {80, 100, 5, LobbyPageSwipe::End::Revert}, {50, 960, 5, LobbyPageSwipe::End::Revert},
  };
  for (const auto& r : rows) {
    LobbyPageSwipe s(1080, 1080, 1920);
    std::vector<float> xs(static_cast<size_t>(r.events), r.x + 5);
    EXPECT_EQ(Replay(s, r.x, r.y, xs), r.end) << r.x << "," << r.y << " x" << r.events;
  }
}

TEST(WheelTest, TurningClampsToTheWidgetsAndTheViewsFollow) {
  LobbyWheelModel w(11, 7);
  w.Turn(-30);
  EXPECT_EQ(w.Rotation(), 0.f);
  w.Turn(239);
  EXPECT_EQ(w.HeadIndex(), 5);
  EXPECT_FLOAT_EQ(w.Rotation(), 239.f);
  w.Turn(1);  // 240: the last widgets 6..10 in view
  EXPECT_FLOAT_EQ(w.Rotation(), 240.f);
  EXPECT_EQ(w.HeadIndex(), 6);
  w.Turn(500);
  EXPECT_FLOAT_EQ(w.Rotation(), 240.f);
  std::vector<int> shown;
  for (int v = 0; v < 7; ++v) shown.push_back(w.WidgetOfView(v));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{-1, -1, 6, 7, 8, 9, 10}));
}

TEST(WheelTest, FewerWidgetsThanViewsHideOnlyTheViewsPastTheCount) {
  LobbyWheelModel w(3, 7);
  EXPECT_EQ(w.WidgetOfView(2), 2);  // the last widget keeps its view
  EXPECT_EQ(w.WidgetOfView(3), -1);
}

TEST(WheelTest, TapsAndSpins) {
  LobbyWheelModel w(11, 7);
  w.Down(90, 500, 500);
  w.Move(90, 529, 500);
  EXPECT_TRUE(w.Up(true));  // 29 px: a tap
  w.Down(90, 500, 500);
  w.Move(90, 530, 500);
  w.Move(90, 500, 500);  // came back, but it moved 30
  EXPECT_FALSE(w.Up(true));

  // Four steps summing to 3 degrees spin on; the speed falls by 10 % a frame.
  w.Down(90, 500, 500);
  for (float a : {90.75f, 91.5f, 92.25f, 93.f}) w.Move(a, 500, 500);
  w.Up(true);
  ASSERT_TRUE(w.Spinning());
  EXPECT_FLOAT_EQ(w.SpinSpeed(), 0.75f);
  int frames = 0;
  while (w.SpinStep()) ++frames;
  EXPECT_EQ(frames, 20);  // 0.75 * 0.9^19 >= 0.1 > 0.75 * 0.9^20
  // Three steps, or a sum under 3 degrees, or a hidden wheel: no spin.
  w.Down(0, 500, 500);
  for (float a : {1.f, 2.f, 3.f}) w.Move(a, 500, 500);
  w.Up(true);
  EXPECT_FALSE(w.Spinning());
  w.Down(0, 500, 500);
  for (float a : {0.7f, 1.4f, 2.1f, 2.9f}) w.Move(a, 500, 500);
  w.Up(true);
  EXPECT_FALSE(w.Spinning());
  w.Down(0, 500, 500);
  for (float a : {1.f, 2.f, 3.f, 4.f}) w.Move(a, 500, 500);
  w.Up(false);
  EXPECT_FALSE(w.Spinning());
}
