/*
 * Holds the non-template half of the delimited text code: how single values become text, and how
 * lines are split, replaced and trimmed.
 */
#include "client/data/csv_serializer.h"

#include "client/data/debugb.h"
#include "client/data/text_trim.h"

#include <charconv>

namespace csv_detail {

std::string ToText(const std::string& v) { return v; }
std::string ToText(int32_t v) { return std::to_string(v); }
std::string ToText(int64_t v) { return std::to_string(v); }
std::string ToText(float v) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // whatever the locale: 0.1f gives "0.1".
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}
std::string ToText(bool v) { return v ? "True" : "False"; }

bool FromText(std::string_view text, bool& out) {
  if (enum_names_detail::EqualNoCase(text, "true")) {
    out = true;
    return true;
  }
  if (enum_names_detail::EqualNoCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

// The parts are views into text, which must outlive them. Empty parts are kept, so "a,,b" gives
// three parts and an empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (true) {
    size_t next = text.find(separator, pos);
    if (next == std::string_view::npos) {
      parts.push_back(text.substr(pos));
      return parts;
    }
    parts.push_back(text.substr(pos, next - pos));
    pos = next + 1;
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  // An empty pattern would be found at the same position forever, so it is turned away before the
  // loop.
  if (from.empty()) return std::string(text);
  size_t pos = 0;
  while (true) {
    size_t next = text.find(from, pos);
    if (next == std::string_view::npos) {
      out.append(text.substr(pos));
      return out;
    }
    out.append(text.substr(pos, next - pos));
    out.append(to);
    pos = next + from.size();
  }
}

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

void LogConvertError(std::string_view value) {
  Debugb::Error("csv value convert error ( value = " + std::string(value) + " )");
}

}  // namespace csv_detail
