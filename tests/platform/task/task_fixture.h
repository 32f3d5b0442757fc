#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "tests/support/process_state.h"

namespace task_test {

constexpr double kFrame = 1.0 / 60.0;

class TaskTest : public ::testing::Test {
 protected:
  test_support::EngineStateScope fresh_;  // before the engine: made first, gone last
  std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>(std::make_shared<engine::SteppedClock>());
  void Step(int n = 1) { e->Step(n, kFrame); }
  static int64_t Frame() { return engine::Time::FrameCount(); }
};

// Counts live coroutine frames: put one in a coroutine's locals.
struct FrameProbe {
  static inline int alive = 0;
  FrameProbe() { ++alive; }
  ~FrameProbe() { --alive; }
  FrameProbe(const FrameProbe&) = delete;
};

}  // namespace task_test
