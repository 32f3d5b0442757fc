/*
 * Steps an engine by fixed amounts and checks the clocks derived from them: scaled and unscaled
 * game time, UTC and local time, and the number of fixed steps.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

using engine::Time;

TEST(TimeTest, SteppedFramesScaleAndCount) {
  auto clock = std::make_shared<engine::SteppedClock>();
  engine::Engine engine{clock};
  engine.Step(3, 0.1);
  EXPECT_EQ(Time::FrameCount(), 3);
  EXPECT_NEAR(Time::SinceStart(), 0.3, 1e-9);
  Time::SetTimeScale(0);
  engine.Step(2, 0.1);
  EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0);
  EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.1);
  EXPECT_NEAR(Time::SinceStart(), 0.3, 1e-9);
  // Frames at scale 0 still count here: 3 * 0.1 + 2 * 0.1 = 0.5, while scaled time stays at 0.3.
  EXPECT_NEAR(Time::UnscaledSinceStart(), 0.5, 1e-9);
  Time::SetTimeScale(2);
  engine.Step(1, 0.1);
  EXPECT_NEAR(Time::DeltaTime(), 0.2, 1e-9);
}

TEST(TimeTest, ClockDrivesUtcAndLocalNow) {
  using namespace std::chrono;
  auto start = engine::SystemTime{seconds(1'800'000'000)};
  auto clock = std::make_shared<engine::SteppedClock>(start, 9 * 3600);
  engine::Engine engine{clock};
  engine.Step(10, 0.5);
  // Ten steps of 0.5 s make 5 s; local time adds the clock's 9 * 3600 s offset.
  EXPECT_EQ(engine::GetClock().UtcNow(), start + seconds(5));
  EXPECT_EQ(engine::GetClock().LocalNow(), start + seconds(5) + hours(9));
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
  struct Fixed : engine::Component {
    int* n;
    explicit Fixed(int* count) : n(count) {}
    void FixedUpdate() override { ++*n; }
  };
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  int count = 0;
  engine::GameObject::Create("f")->AddComponent<Fixed>(&count);
  // A zero-length frame starts the component without adding time towards a fixed step.
  engine.Step(1, 0.0);  // Start
  engine.Step(10, 0.01);  // 0.1 s at 0.02 s per step
  EXPECT_EQ(count, 5);
}
