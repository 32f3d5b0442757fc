#pragma once
// The surplus-experience exchange of a card at its highest level: the amount moves in whole
// steps between 0 and the largest whole-step amount, each step giving a fixed dia.
#include <cstdint>

struct CardExchange {
  int64_t surplus = 0;     // experience above the grade's last threshold
  int32_t step = 0;        // CARD_EXP_OVER_LIMIT_COUNT_{grade}
  int32_t diaPerStep = 0;  // CARD_EXP_OVER_LIMIT_REWARD_{grade}
  int64_t amount = 0;

  int64_t MaxAmount() const { return step > 0 ? (surplus / step) * step : 0; }
  int64_t Dia() const { return step > 0 ? (amount / step) * diaPerStep : 0; }
  void Next() { amount = amount + step > surplus ? MaxAmount() : amount + step; }
  void Prior() { amount = amount - step < 0 ? 0 : amount - step; }
  void Max() { amount = MaxAmount(); }
  void Min() { amount = 0; }
};
