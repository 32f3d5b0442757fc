#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"

using engine::GameObject;
using engine::Lifetime;
using engine::Scheduler;

class SchedulerTest : public ::testing::Test {
 protected:
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  Scheduler& s = Scheduler::Main();
  const Lifetime process = Lifetime::Process();
  void Step(int n = 1) { engine.Step(n, 0.016); }
};

TEST_F(SchedulerTest, EntryAddedDuringPassRunsNextFrame) {
  std::vector<std::string> log;
  s.Add(process, [&] {
    log.push_back("outer");
    s.Add(process, [&] {
      log.push_back("inner");
      return false;
    });
    return false;
  });
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(s.Count(), 0u);
}

// Cancel inside a pass: of a later entry (never runs), of itself and of an earlier entry (each
// ran this pass, never again).
TEST_F(SchedulerTest, CancelDuringPassStopsTheEntryAtOnce) {
  std::vector<std::string> log;
  Scheduler::Id first = 0, later = 0, self = 0;
  first = s.Add(process, [&] {
    log.push_back("first");
    return true;
  });
  self = s.Add(process, [&] {
    log.push_back("self");
    s.Cancel(later);
    s.Cancel(self);
    s.Cancel(first);
    EXPECT_FALSE(s.Contains(self));
    return true;
  });
  later = s.Add(process, [&] {
    log.push_back("later");
    return true;
  });
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self"}));
  EXPECT_EQ(s.Count(), 0u);
}

// Slots are reused after a sweep: a stale id cancels nothing, and entries still run in the
// order they were added.
TEST_F(SchedulerTest, StaleIdsMissAndOrderSurvivesSlotReuse) {
  std::vector<int> log;
  auto add = [&](int tag) {
    return s.Add(process, [&log, tag] {
      log.push_back(tag);
      return true;
    });
  };
  const Scheduler::Id a = add(1);
  add(2);
  s.Cancel(a);
  s.Cancel(a);  // twice: no effect on the count
  EXPECT_EQ(s.Count(), 1u);
  Step();  // sweeps a's slot
  const Scheduler::Id c = add(3);  // takes a's slot
  add(4);
  s.Cancel(a);  // stale: must not hit c
  EXPECT_TRUE(s.Contains(c));
  EXPECT_FALSE(s.Contains(a));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<int>{2, 3, 4}));
}

TEST_F(SchedulerTest, OwnerPausesAndItsEndRunsOnEndAtOnceButCancelDoesNot) {
  GameObject* owner = GameObject::Create("owner");
  int runs = 0, ends = 0, cancelled_ends = 0;
  s.Add(owner, [&] { return ++runs, true; }, [&] { ++ends; });
  const Scheduler::Id cancelled = s.Add(owner, [] { return true; }, [&] { ++cancelled_ends; });
  s.Cancel(cancelled);
  Step(2);
  EXPECT_EQ(runs, 2);
  owner->SetActive(false);
  Step(2);
  EXPECT_EQ(runs, 2);
  owner->SetActive(true);
  Step();
  EXPECT_EQ(runs, 3);
  GameObject::Destroy(owner);
  EXPECT_EQ(ends, 0);
  engine::World::Get().FlushDestroyed();  // teardown: ended there, not at a later pass
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s.Count(), 0u);
  Step(2);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(cancelled_ends, 0);

  // An owner that has ended already ends the entry inside Add.
  int late_ends = 0;
  const Scheduler::Id late = s.Add(static_cast<GameObject*>(nullptr), [] { return true; }, [&] { ++late_ends; });
  EXPECT_EQ(late_ends, 1);
  EXPECT_FALSE(s.Contains(late));
}
