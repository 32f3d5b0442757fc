#pragma once
// The match clock in 100 ns ticks, as the countdown widgets read it. The match presenter
// points it at the match root's clock; until then it follows the frame loop's game time.
#include <cstdint>
#include <functional>

#include "platform/engine/time.h"

struct MatchClock {
  static inline std::function<int64_t()> source;
  static int64_t Now() {
    if (source) return source();
    return static_cast<int64_t>(engine::Time::SinceStart() * 10'000'000.0);
  }
};
