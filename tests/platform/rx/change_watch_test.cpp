// Watches woken by a setter's notification: the same deliveries as the frame-sampled watch,
// with no work in a frame where nothing changed.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/rx/operators.h"
#include "platform/rx/rx.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Two lanes whose values change only through Set, which tells `changes` the lane's index.
struct Lanes {
  std::array<int, 2> value{1, 2};
  rx::Subject<int> changes;
  int reads = 0;
  void Set(int lane, int v) {
    if (value[lane] == v) return;
    value[lane] = v;
    changes.OnNext(lane);
  }
  rx::Observable<int> Changes(int lane) const {
    return changes.AsObservable().Where([lane](const int& l) { return l == lane; });
  }
};

using Log = std::vector<std::tuple<int64_t, int, int>>;  // frame, lane, value

class ChangeWatchTest : public ::testing::Test {
 protected:
  engine::Engine e{std::make_shared<engine::SteppedClock>()};
  void Step(int n = 1) { e.Step(n, kFrame); }
  static int64_t Frame() { return engine::Time::FrameCount(); }

  // Follows both lanes of `lanes` with watches made by `woken` or by the frame-sampled watch,
  // logging each delivery; the lane 0 observer moves lane 1 on (earlier in the pass than lane
  // 1's watch) and the lane 1 observer moves lane 0 on (later than lane 0's).
  static void Follow(engine::GameObject* owner, Lanes& lanes, bool woken, Log& log) {
    for (int lane = 0; lane < 2; ++lane) {
      auto getter = [&lanes, lane] {
        ++lanes.reads;
        return lanes.value[lane];
      };
      auto watch = woken ? rx::WatchChanges(owner, lanes.Changes(lane), getter) : rx::Watch(owner, getter);
      watch.Subscribe([&lanes, &log, lane](const int& v) {
        log.emplace_back(Frame(), lane, v);
        if (lane == 0 && v == 10) lanes.Set(1, 11);
        if (lane == 1 && v == 20) lanes.Set(0, 21);
      });
    }
  }

  // The same script of changes against both kinds of watch.
  Log Play(bool woken) {
    auto* owner = engine::GameObject::Create("Board");
    Lanes lanes;
    Log log;
    Step();
    Follow(owner, lanes, woken, log);
    Step(2);            // first values, then nothing
    lanes.Set(1, 3);    // lane 1 before lane 0 within a frame: heard in lane order
    lanes.Set(0, 4);
    Step();
    lanes.Set(0, 5);    // several changes in a frame: the last is heard
    lanes.Set(0, 6);
    lanes.Set(1, 7);    // set and set back: unheard
    lanes.Set(1, 3);
    Step();
    lanes.Set(0, 10);   // lane 0's observer moves lane 1 within the same pass
    Step();
    lanes.Set(1, 20);   // lane 1's observer moves lane 0: heard the next frame
    Step(2);
    owner->SetActive(false);  // paused: heard once active again
    lanes.Set(0, 30);
    Step(2);
    owner->SetActive(true);
    Step();
    engine::GameObject::Destroy(owner);
    lanes.Set(1, 40);   // going: never heard
    Step(2);
    EXPECT_EQ(lanes.changes.ObserverCount(), 0u) << (woken ? "woken" : "sampled");
    return log;
  }
};

TEST_F(ChangeWatchTest, HearsWhatAFrameSampledWatchShowsInTheSameFrameAndOrder) {
  const Log sampled = Play(false);
  const Log woken = Play(true);
  // Frames relative to each run's start, so both runs compare.
  auto relative = [](Log log) {
    const int64_t first = std::get<0>(log.front());
    for (auto& [frame, lane, value] : log) frame -= first;
    return log;
  };
  ASSERT_GT(sampled.size(), 8u);
  EXPECT_EQ(relative(woken), relative(sampled));
  EXPECT_EQ(relative(sampled), (Log{{0, 0, 1}, {0, 1, 2}, {2, 0, 4}, {2, 1, 3}, {3, 0, 6}, {4, 0, 10}, {4, 1, 11},
                                    {5, 1, 20}, {6, 0, 21}, {9, 0, 30}}));
}

TEST_F(ChangeWatchTest, AChangeIsHeardInItsOwnFrameAndAnUnchangedValueWakesNobody) {
  auto* owner = engine::GameObject::Create("Board");
  Lanes lanes;
  Log log;
  Follow(owner, lanes, true, log);
  Step();
  ASSERT_EQ(log.size(), 2u);
  const int reads = lanes.reads;
  Step(30);
  EXPECT_EQ(lanes.reads, reads);  // no change told: no getter read, no delivery
  lanes.Set(1, 5);
  lanes.Set(1, 5);  // a setter that keeps the value tells nobody
  Step();
  EXPECT_EQ(lanes.reads, reads + 1);  // only lane 1's watch woke
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log.back(), std::make_tuple(Frame(), 1, 5));
  lanes.changes.OnNext(0);  // told without a change: read, but nothing delivered
  Step();
  EXPECT_EQ(lanes.reads, reads + 2);
  EXPECT_EQ(log.size(), 3u);
  engine::GameObject::Destroy(owner);
  Step();
}

TEST_F(ChangeWatchTest, DisposingOrAnEndedOwnerLetsGoOfTheNotifications) {
  Lanes lanes;
  int heard = 0;
  bool completed = false;
  auto d = rx::WatchChanges(engine::Lifetime::Process(), lanes.Changes(0), [&] { return lanes.value[0]; })
               .Subscribe([&](const int&) { ++heard; });
  EXPECT_EQ(lanes.changes.ObserverCount(), 1u);
  Step();
  d.Dispose();
  EXPECT_EQ(lanes.changes.ObserverCount(), 0u);
  lanes.Set(0, 9);
  Step();
  EXPECT_EQ(heard, 1);

  auto* gone = engine::GameObject::Create("Gone");
  engine::GameObject::Destroy(gone);  // marked: its life has ended
  auto late = rx::WatchChanges(gone, lanes.Changes(0), [&] { return lanes.value[0]; })
                  .Subscribe([&](const int&) { ++heard; }, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(lanes.changes.ObserverCount(), 0u);
}

}  // namespace
