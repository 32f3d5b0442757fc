/*
 * Turns a box slot's remaining and waiting seconds into display numbers, with no state kept.
 */
#include "client/shop/victory_slot_rules.h"

#include <cmath>

namespace VictorySlotRules {

int32_t InstantOpenPrice(int64_t left, float secondsPerDia) {
  if (left <= 0) return 0;
  // Zero, negative and NaN rates all fail this comparison.
  const double rate = secondsPerDia > 0 ? secondsPerDia : 60.0;
  const double price = std::ceil(static_cast<double>(left) / rate);
  if (price < 1) return 1;
  // The cap keeps the cast within int32_t.
  return price > 1e9 ? 1000000000 : static_cast<int32_t>(price);
}

int32_t StandByMinutes(int64_t t) { return static_cast<int32_t>(t / 60 - (t / 3600) * 60); }

}  // namespace VictorySlotRules
