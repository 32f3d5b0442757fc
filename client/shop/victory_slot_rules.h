#pragma once
// The numbers a victory box slot shows: its waiting time and the dia that opens it at once.
#include <cstdint>

namespace VictorySlotRules {

// ceil(left / secondsPerDia); at least 1 while time is left, 0 once it has run out. A
// configured rate of 0 or less (or none) charges 1 dia per minute rather than dividing by it.
int32_t InstantOpenPrice(int64_t leftSeconds, float secondsPerDia);
// The whole minutes within the hour of a waiting time (1800 gives 30, 3600 gives 0).
int32_t StandByMinutes(int64_t waitSeconds);

}  // namespace VictorySlotRules
