#pragma once
// The backend's clock, which both clients of a match count from.
#include <cstdint>
#include <functional>

class MatchClock {
 public:
  virtual ~MatchClock() = default;
  // Asks the backend for its time; `done` receives it in clock ticks. No answer: no call.
  virtual void RequestServerTicks(std::function<void(int64_t)> done) = 0;
};
