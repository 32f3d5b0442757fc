#pragma once
// The local date and time now, in 100 ns ticks since the start of the year 1 (the form room
// names and the frame stamp carry).
#include <chrono>
#include <cstdint>

#include "platform/engine/clock.h"

inline int64_t LocalNowTicks() {
  constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(engine::GetClock().LocalNow().time_since_epoch()).count();
  return since / 100 + kTicksAtUnixEpoch;
}
