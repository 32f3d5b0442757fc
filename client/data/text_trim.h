#pragma once
// Blank trimming for cells and stored texts read by the charts and records.
#include <string_view>

inline std::string_view TrimBlanks(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}
