/*
 * Strips one leading '#', checks length and digits, and only then turns each pair of digits into a
 * channel between 0 and 1.
 */
#include "client/framework/UI/widgets/color_convert.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "client/data/debugb.h"

engine::Color ColorConvert::HexToColor(std::string_view hex) {
  std::string_view h = hex;
  if (!h.empty() && h.front() == '#') h.remove_prefix(1);
  // Must come before the parsing: std::stoi throws on text without digits, and the fixed offsets
  // below need 6 or 8 characters. The cast keeps isxdigit defined for negative chars.
  const bool ok = (h.size() == 6 || h.size() == 8) &&
                  std::all_of(h.begin(), h.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  if (!ok) {
    Debugb::LogWarning("[ui] HexToColor: not a colour: ", hex);
    return engine::Color::White();
  }
  // Reads two digits from position i, so "80" gives 128 / 255, about 0.5.
  auto byte = [&h](size_t i) { return static_cast<float>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)) / 255.f; };
  return {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.f};
}
