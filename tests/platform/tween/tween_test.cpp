// Easing curves and the tween stream, to the frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/time.h"
#include "platform/tween/stream.h"

namespace {

using tween::Curve;

// Each row pins one curve at one point, and the in-out curves get a point in each half because the
// halves use different formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it is 1
// - 2 * 0.25 * 0.25 = 0.875.
TEST(Curves, TableOfValues) {
  struct Case {
    Curve curve;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Curve::Linear, 0.3f, 0.3f},
      {Curve::InQuad, 0.5f, 0.25f},
      {Curve::OutQuad, 0.5f, 0.75f},
      {Curve::InOutQuad, 0.25f, 0.125f},
      {Curve::InOutQuad, 0.75f, 0.875f},
      {Curve::InCubic, 0.5f, 0.125f},
      {Curve::OutCubic, 0.5f, 0.875f},
      {Curve::InOutCubic, 0.25f, 0.0625f},
      {Curve::InOutCubic, 0.75f, 0.9375f},
      {Curve::InQuart, 0.5f, 0.0625f},
      {Curve::OutQuart, 0.5f, 0.9375f},
      {Curve::InOutQuart, 0.25f, 0.03125f},
      {Curve::InOutQuart, 0.75f, 0.96875f},
      {Curve::InQuint, 0.5f, 0.03125f},
      {Curve::OutQuint, 0.5f, 0.96875f},
      {Curve::InOutQuint, 0.25f, 0.015625f},
      {Curve::InOutQuint, 0.75f, 0.984375f},
      {Curve::OutBack, 0.0f, 0.0f},
      {Curve::OutBack, 0.5f, 1.0876975f},  // overshoots before settling
      {Curve::OutBounce, 0.2f, 0.3025f},
      {Curve::OutBounce, 0.5f, 0.765625f},
      {Curve::OutBounce, 0.75f, 0.972656f},
      {Curve::OutBounce, 0.95f, 0.984531f},
      {Curve::OutBounce, 2.0f, 9.25f},  // beyond 1, as the press feedback relies on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(tween::CurveName(c.curve)) + " at " + std::to_string(c.t));
    // The bounce values in the table are rounded to six digits, so the tolerance is wider than for
    // the end points below.
    EXPECT_NEAR(tween::Evaluate(c.curve, c.t), c.expected, 2e-5f);
  }
  // Every curve starts at 0 and ends at 1.
  for (int i = 0; i <= static_cast<int>(Curve::OutBounce); ++i) {
    // The loop casts the numbers from 0 up to OutBounce, so a curve declared after OutBounce would
    // not be checked here.
    SCOPED_TRACE(tween::CurveName(static_cast<Curve>(i)));
    EXPECT_NEAR(tween::Evaluate(static_cast<Curve>(i), 0), 0, 1e-6f);
    EXPECT_NEAR(tween::Evaluate(static_cast<Curve>(i), 1), 1, 1e-6f);
  }
}

TEST(Curves, OrderOfRangeMapAndCurve) {
  // f(lerp(0, 2, p)) with out-bounce ends at 9.25; lerp(0.75, 1, f(p)) stays within the range.
  EXPECT_NEAR(tween::RangeThenCurve(0, 2, Curve::OutBounce)(1), 9.25f, 1e-5f);
  // At p = 0 the range gives 0.75 first and the curve then bends it to 0.972656, so this order
  // does not start at the lower bound.
  EXPECT_NEAR(tween::RangeThenCurve(0.75f, 1, Curve::OutBounce)(0), 0.972656f, 1e-5f);
  EXPECT_NEAR(tween::CurveThenRange(0.75f, 1.0f, Curve::OutBounce)(1), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(tween::Lerp(10.0f, 20.0f, 1.5f), 20.0f);  // p is clamped
  // A quarter of the way from -10 to 10 is -10 + 20 * 0.25 = -5.
  engine::Vec3 v = tween::Lerp(engine::Vec3{0, -10, 0}, engine::Vec3{0, 10, 0}, 0.25f);
  EXPECT_FLOAT_EQ(v.y, -5.0f);
}

class StreamTest : public ::testing::Test {
 protected:
  engine::Engine e{std::make_shared<engine::SteppedClock>()};
  struct Sample {
    int64_t frame;
    float value;
  };
  std::vector<Sample> samples;
  bool completed = false;
  // Both callbacks write into the fixture, so a test that records a second stream must first clear
  // samples and completed.
  rx::Disposable Record(const rx::Observable<float>& o) {
    return o.Subscribe([this](float v) { samples.push_back({engine::Time::FrameCount(), v}); },
                       [this] { completed = true; });
  }
};

// At 60 frames a second 0.1 s is 6 frames, which gives 7 samples with the opening 0. Ten steps are
// run, so the last four would reveal a value sent after the end.
TEST_F(StreamTest, ShapeIsZeroThenOneValuePerFrameThenExactlyOne) {
  e.Step(2, 1.0 / 60);
  const int64_t n = engine::Time::FrameCount();
  auto d = Record(tween::Stream(0.1f, engine::Lifetime::Process()));
  e.Step(10, 1.0 / 60);
  ASSERT_EQ(samples.size(), 7u);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Sample 0 carries frame n itself: the 0 is delivered inside Subscribe, before a step has run.
    EXPECT_EQ(samples[i].frame, n + static_cast<int64_t>(i));
    EXPECT_NEAR(samples[i].value, static_cast<float>(i) / 6.0f, 1e-5f);
  }
  EXPECT_EQ(samples.back().value, 1.0f);  // exactly
  EXPECT_TRUE(completed);
}

// Progress follows elapsed time and not a frame count: 0, 0.3, 0.8, then 1.3 clipped to 1. The
// fourth step must add nothing.
TEST_F(StreamTest, UnevenFramesAndZeroDuration) {
  auto d = Record(tween::Stream(1.0f, engine::Lifetime::Process()));
  e.Step(1, 0.3);
  e.Step(1, 0.5);
  e.Step(1, 0.5);  // would pass 1: clipped to exactly 1
  e.Step(1, 0.5);
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_NEAR(samples[1].value, 0.3f, 1e-6f);
  EXPECT_NEAR(samples[2].value, 0.8f, 1e-6f);
  EXPECT_EQ(samples[3].value, 1.0f);

  samples.clear();
  completed = false;
  // Even with no duration the two ends arrive separately, 0 on subscribing and 1 a frame later.
  auto z = Record(tween::Stream(0, engine::Lifetime::Process()));
  e.Step(1, 1.0 / 60);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].value, 0.0f);
  EXPECT_EQ(samples[1].value, 1.0f);
  EXPECT_TRUE(completed);
}

// Half a second is 30 frames. The first 15 steps give 16 samples, the 60 inactive ones none, and
// the remaining 15 finish the tween from where it stopped.
TEST_F(StreamTest, InactiveOwnerWaitsAndDeadOwnerEnds) {
  auto* owner = engine::GameObject::Create("Tweened");
  auto d = Record(tween::Stream(0.5f, owner));
  e.Step(15, 1.0 / 60);
  owner->SetActive(false);
  e.Step(60, 1.0 / 60);  // no values, no time for it
  EXPECT_EQ(samples.size(), 16u);
  owner->SetActive(true);
  e.Step(15, 1.0 / 60);
  EXPECT_EQ(samples.back().value, 1.0f);
  EXPECT_TRUE(completed);

  samples.clear();
  completed = false;
  auto* doomed = engine::GameObject::Create("Doomed");
  auto d2 = Record(tween::Stream(0.5f, doomed));
  e.Step(5, 1.0 / 60);
  engine::GameObject::Destroy(doomed);
  e.Step(40, 1.0 / 60);
  EXPECT_TRUE(completed);
  EXPECT_LT(samples.back().value, 1.0f);  // ended without reaching the end value
  // At most the opening 0 and five steps' values: none may follow Destroy.
  EXPECT_LE(samples.size(), 6u);

  samples.clear();
  completed = false;
  auto* going = engine::GameObject::Create("Going");
  engine::GameObject::Destroy(going);  // marked; freed at the end of the next frame
  auto d3 = Record(tween::Stream(0.5f, going));  // a dying owner gets no value at all
  EXPECT_TRUE(samples.empty());
  EXPECT_TRUE(completed);
}

// 0.15 s is 9 frames, hence 10 values. InCubic is 0 and 1 at its ends, so the first and last
// values are the two bounds themselves.
TEST_F(StreamTest, MappedTweenEndsOnTheTarget) {
  std::vector<float> values;
  auto d = tween::Tween(0.15f, 1.0f, 0.935f, Curve::InCubic, engine::Lifetime::Process()).Subscribe([&](float v) { values.push_back(v); });
  e.Step(9, 1.0 / 60);
  ASSERT_EQ(values.size(), 10u);
  EXPECT_FLOAT_EQ(values.front(), 1.0f);
  EXPECT_FLOAT_EQ(values.back(), 0.935f);
}

}  // namespace
