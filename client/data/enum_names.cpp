/*
 * Reads a whole text as a decimal int64_t, giving nullopt for stray characters or overflow.
 */
#include "client/data/enum_names.h"

#include <charconv>

namespace enum_names_detail {

std::optional<int64_t> ParseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t start = (text[0] == '+') ? 1 : 0;
  // from_chars accepts a minus but no plus, so "+-5" would otherwise read as -5.
  if (start == 1 && text.size() > 1 && text[1] == '-') return std::nullopt;
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace enum_names_detail
