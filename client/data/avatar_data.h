#pragma once
// The avatar record of a character: its walking speed.
#include <cstdint>

struct AvatarData {
  int32_t speed = 0;  // milliseconds per stage of a lane
  AvatarData Clone() const { return *this; }
};
