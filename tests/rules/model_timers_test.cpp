// A rules model's timers on the frame loop: when each kind runs, and that nothing runs for a
// model that is gone.
#include "client/rules/model_timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace {

class ModelTimersTest : public ::testing::Test {
 protected:
  engine::Engine engine_{std::make_shared<engine::SteppedClock>()};
  void Step(int frames = 1) { engine_.Step(frames, 0.1); }
};

TEST_F(ModelTimersTest, WatchDeliversOnlyChangesFromTheNextFrame) {
  for (bool deliverFirst : {false, true}) {
    ModelTimers timers;
    int value = 1;
    std::vector<int> seen;
    timers.Watch<int>([&] { return value; }, [&](const int& v) { seen.push_back(v); }, deliverFirst);
    EXPECT_TRUE(seen.empty()) << "nothing in the frame it was made";
    Step();
    value = 2;
    value = 3;  // two changes in one frame arrive as the last
    Step();
    Step();  // no change: nothing
    value = 1;
    Step();
    const std::vector<int> want = deliverFirst ? std::vector<int>{1, 3, 1} : std::vector<int>{3, 1};
    EXPECT_EQ(seen, want) << deliverFirst;
  }
}

TEST_F(ModelTimersTest, TimersRunWhenDueAndStopWhenCancelledOrFinished) {
  ModelTimers timers;
  int after = 0, interval = 0, frames = 0;
  timers.After(0.25, [&] { ++after; });                    // due in the 3rd frame of 0.1 s
  auto every = timers.Interval(0.2, [&] { ++interval; });  // the 2nd, 4th, ... frame
  timers.EveryFrame([&] { return ++frames < 3; });         // runs three times, then finishes
  Step(2);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(interval, 1);
  Step();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(timers.Count(), 1u) << "the one-shot and the finished step are forgotten";
  timers.Cancel(every);
  EXPECT_EQ(every, 0u);
  Step(5);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(interval, 1);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(timers.Count(), 0u);
}

TEST_F(ModelTimersTest, AStepThatDestroysItsModelEndsEverything) {
  auto timers = std::make_unique<ModelTimers>();
  int watched = 0;
  timers->EveryFrame([&] {
    timers.reset();
    return false;
  });
  timers->Watch<int>([&] { return ++watched; }, [](const int&) {});
  Step();
  EXPECT_EQ(timers, nullptr);
  Step(3);
  EXPECT_EQ(watched, 0) << "the watch made after the step ended with the model before its first check";
}

}  // namespace
