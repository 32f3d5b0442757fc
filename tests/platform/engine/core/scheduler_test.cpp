#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"

using engine::GameObject;
using engine::Scheduler;

class SchedulerTest : public ::testing::Test {
 protected:
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  Scheduler& s = Scheduler::Main();
};

TEST_F(SchedulerTest, EntryAddedDuringPassRunsNextFrame) {
  std::vector<std::string> log;
  s.Add([&] {
    log.push_back("outer");
    s.Add([&] {
      log.push_back("inner");
      return false;
    });
    return false;
  });
  engine.Step(1, 0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
  engine.Step(1, 0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(s.Count(), 0u);
}

TEST_F(SchedulerTest, CancelledLaterInSamePassNeverRuns) {
  int b_runs = 0;
  Scheduler::Id b = 0;
  s.Add([&] {
    s.Cancel(b);
    return true;
  });
  b = s.Add([&] {
    ++b_runs;
    return true;
  });
  engine.Step(3, 0.016);
  EXPECT_EQ(b_runs, 0);
}

TEST_F(SchedulerTest, OwnerInactivePausesOwnerDestroyedEnds) {
  GameObject* owner = GameObject::Create("owner");
  int runs = 0;
  s.Add(
      [&] {
        ++runs;
        return true;
      },
      owner);
  engine.Step(2, 0.016);
  EXPECT_EQ(runs, 2);
  owner->SetActive(false);
  engine.Step(2, 0.016);
  EXPECT_EQ(runs, 2);
  owner->SetActive(true);
  engine.Step(1, 0.016);
  EXPECT_EQ(runs, 3);
  GameObject::Destroy(owner);
  engine.Step(2, 0.016);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(s.Count(), 0u);
}
