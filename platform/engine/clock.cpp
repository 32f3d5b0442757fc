/*
 * Supplies real time from the system clocks, or simulated time that moves only when advanced,
 * through one installed clock. A system clock is created if none was installed before first use.
 */
#include "platform/engine/clock.h"

#include <ctime>

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::MonotonicSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

SystemTime SystemClock::UtcNow() const { return std::chrono::system_clock::now(); }

int SystemClock::LocalOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Computed for the present moment, so it follows daylight saving changes.
  return static_cast<int>(local.tm_gmtoff);
}

SteppedClock::SteppedClock(SystemTime utc_start, int local_offset_seconds)
    : utc_start_(utc_start), offset_(local_offset_seconds) {}

SystemTime SteppedClock::UtcNow() const {
  return utc_start_ + std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds_));
}

void SteppedClock::SetUtc(SystemTime utc) {
  // Subtracts the elapsed seconds that UtcNow adds back: after 10 s, the start is set 10 s before
  // utc.
  utc_start_ = utc - std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds_));
}

namespace {
std::shared_ptr<Clock>& Installed() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}
}  // namespace

Clock& GetClock() { return *Installed(); }
// Null restores a system clock. References from GetClock should not be kept across this call.
void SetClock(std::shared_ptr<Clock> clock) { Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

}  // namespace engine
