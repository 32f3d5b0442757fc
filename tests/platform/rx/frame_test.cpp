// Frame-loop sources: timers, frame-sampled watches and AddTo, pinned to the frame.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/rx/rx.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class FrameTest : public ::testing::Test {
 protected:
  engine::Engine e{std::make_shared<engine::SteppedClock>()};
  void Step(int n = 1) { e.Step(n, kFrame); }
  static int64_t Frame() { return engine::Time::FrameCount(); }
};

TEST_F(FrameTest, TimersFireOnTheDocumentedFrames) {
  Step(3);
  const int64_t n = Frame();
  std::vector<int64_t> every, interval, timer;
  bool timer_done = false;
  auto a = rx::EveryUpdate(engine::Lifetime::Process()).Subscribe([&](int64_t f) { every.push_back(f); });
  auto b = rx::Interval(0.5, engine::Lifetime::Process()).Subscribe([&](int64_t) { interval.push_back(Frame() - n); });
  auto c = rx::Timer(0.5, engine::Lifetime::Process()).Subscribe([&](int64_t) { timer.push_back(Frame() - n); }, [&] { timer_done = true; });
  EXPECT_TRUE(every.empty());  // never in the subscribing frame
  Step(90);
  EXPECT_EQ(every.front(), n + 1);
  EXPECT_EQ(every.size(), 90u);
  EXPECT_EQ(interval, (std::vector<int64_t>{30, 60, 90}));
  EXPECT_EQ(timer, (std::vector<int64_t>{30}));
  EXPECT_TRUE(timer_done);
  a.Dispose();
  Step();
  EXPECT_EQ(every.size(), 90u);
}

TEST_F(FrameTest, RealTimeIntervalRunsAtTimeScaleZeroAndScaledOneWaits) {
  engine::Time::SetTimeScale(0);
  int real = 0, scaled = 0;
  auto a = rx::Interval(0.25, engine::Lifetime::Process(), true).Subscribe([&](int64_t) { ++real; });
  auto b = rx::Timer(0.25, engine::Lifetime::Process()).Subscribe([&](int64_t) { ++scaled; });
  Step(60);
  EXPECT_EQ(real, 4);
  EXPECT_EQ(scaled, 0);
  engine::Time::SetTimeScale(1);
  Step(15);
  EXPECT_EQ(scaled, 1);
}

TEST_F(FrameTest, LongFrameGivesOneIntervalTickAndKeepsPhase) {
  std::vector<int64_t> ticks;
  auto a = rx::Interval(0.1, engine::Lifetime::Process()).Subscribe([&](int64_t i) { ticks.push_back(i); });
  e.Step(1, 0.35);  // covers three periods: one tick, the missed ones dropped
  EXPECT_EQ(ticks.size(), 1u);
  e.Step(1, 0.06);  // 0.41 passes the next due time 0.4
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1}));
}

// The watch: first check in the frame after it is made, then only changes; the last of
// several changes in a frame; set-and-set-back unseen.
TEST_F(FrameTest, WatchSemantics) {
  auto* owner = engine::GameObject::Create("Presenter");
  int value = 1;
  int getter_calls = 0;
  std::vector<std::pair<int64_t, int>> seen;
  bool completed = false;
  Step(2);
  const int64_t made = Frame();
  auto d = rx::ObserveEveryValueChanged(owner, [&] {
             ++getter_calls;
             return value;
           }).Subscribe([&](int v) { seen.push_back({Frame(), v}); }, [&] { completed = true; });
  EXPECT_TRUE(seen.empty());
  Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(made + 1, 1));  // current value, even though unchanged

  Step(3);  // unchanged: nothing
  value = 2;
  value = 3;
  value = 4;  // several changes within one frame
  Step();
  value = 5;
  value = 4;  // set and set back between checks
  Step();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::make_pair(made + 5, 4));

  owner->SetActive(false);  // paused: no checks
  value = 6;
  const int calls = getter_calls;
  Step(3);
  EXPECT_EQ(getter_calls, calls);
  owner->SetActive(true);
  Step();
  EXPECT_EQ(seen.back().second, 6);

  engine::GameObject::Destroy(owner);
  value = 7;
  const int calls_before_end = getter_calls;
  Step(2);
  EXPECT_TRUE(completed);
  EXPECT_EQ(getter_calls, calls_before_end);  // the getter is not read once the owner is going
  EXPECT_EQ(seen.back().second, 6);
}

// A watch made inside an Update of frame N is first checked in frame N+1, not in N's own pass.
struct WatchOnFirstUpdate : engine::Component {
  std::vector<int64_t>* frames;
  rx::Disposable d;
  bool made = false;
  void Update() override {
    if (made) return;
    made = true;
    frames->push_back(engine::Time::FrameCount());
    d = rx::Watch(this, [] { return 0; }).Subscribe([f = frames](int) { f->push_back(engine::Time::FrameCount()); });
  }
};

TEST_F(FrameTest, WatchMadeDuringUpdateFirstChecksNextFrame) {
  std::vector<int64_t> frames;
  engine::GameObject::Create("W")->AddComponent<WatchOnFirstUpdate>()->frames = &frames;
  Step(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

struct Plain : engine::Component {};

TEST_F(FrameTest, WatchOwnedByAComponentEndsWhenOnlyTheComponentIsRemoved) {
  auto* object = engine::GameObject::Create("Host");
  auto* component = object->AddComponent<Plain>();
  int value = 0, deliveries = 0;
  bool completed = false;
  auto d = rx::Watch(component, [&] { return value; }).Subscribe([&](int) { ++deliveries; }, [&] { completed = true; });
  Step();
  engine::Component::Destroy(component);
  value = 1;
  Step(2);
  EXPECT_EQ(deliveries, 1);
  EXPECT_TRUE(completed);
  EXPECT_NE(engine::GameObject::FindInWorld("Host"), nullptr);
}

TEST_F(FrameTest, AddToDisposesWhenTheObjectIsDestroyed) {
  auto* a = engine::GameObject::Create("A");
  auto* b = engine::GameObject::Create("B");
  rx::Subject<int> s;
  int hits_a = 0, hits_b = 0, ticks = 0;
  s.Subscribe([&](int) { ++hits_a; }).AddTo(a);
  rx::Disposable kept = s.Subscribe([&](int) { ++hits_b; }).AddTo(b);
  rx::EveryUpdate(engine::Lifetime::Process()).Subscribe([&](int64_t) { ++ticks; }).AddTo(a);
  kept.Dispose();  // disposing early is fine; the later destroy does nothing more
  Step();
  s.OnNext(1);
  engine::GameObject::Destroy(a);
  engine::GameObject::Destroy(b);
  Step();  // destroyed at the end of this frame
  s.OnNext(2);
  Step(2);
  EXPECT_EQ(hits_a, 1);
  EXPECT_EQ(hits_b, 0);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(s.ObserverCount(), 0u);

  int late = 0;
  s.Subscribe([&](int) { ++late; }).AddTo(static_cast<engine::GameObject*>(nullptr));  // a null owner has ended
  s.OnNext(3);
  EXPECT_EQ(late, 0);
}

// Tied to a component, a subscription ends with the component, not only with its object.
TEST_F(FrameTest, AddToAComponentDisposesWhenOnlyTheComponentIsRemoved) {
  auto* object = engine::GameObject::Create("Host");
  auto* component = object->AddComponent<Plain>();
  rx::Subject<int> s;
  int hits = 0;
  s.Subscribe([&](int) { ++hits; }).AddTo(component);
  s.OnNext(1);
  engine::Component::Destroy(component);
  Step();
  s.OnNext(2);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(s.ObserverCount(), 0u);
}

TEST_F(FrameTest, ThrowingSubscriberEndsOnlyItsOwnFrameSubscription) {
  slog::Capture capture;
  int other = 0;
  auto bad = rx::EveryUpdate(engine::Lifetime::Process()).Subscribe([](int64_t) { throw std::runtime_error("handler broke"); });
  auto good = rx::EveryUpdate(engine::Lifetime::Process()).Subscribe([&](int64_t) { ++other; });
  Step(3);
  EXPECT_EQ(other, 3);
  EXPECT_TRUE(capture.Contains("handler broke"));
}

}  // namespace
