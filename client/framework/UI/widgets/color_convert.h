#pragma once
// Colours written as hexadecimal text.
#include <string_view>

#include "platform/engine/math.h"

class ColorConvert {
 public:
  // "#rrggbb", "rrggbb" or with a trailing alpha pair; anything else is white (logged).
  static engine::Color HexToColor(std::string_view hex);
};
