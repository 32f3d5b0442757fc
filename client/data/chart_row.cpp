/*
 * Turns cell texts into typed values and raises ChartError when a chart does not fit. The number
 * converters return false and leave the output untouched on failure, so ConvertChart can call Fail
 * with the record, row and column. Rows checks the chart's outer shape before any row is read.
 */
#include "client/data/chart_row.h"
#include "client/data/text_trim.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

template <class Int>
bool ParseInt(std::string_view text, Int& out) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is stripped by hand; this check keeps
    // "+-5" from then reading as -5.
    if (!text.empty() && text[0] == '-') return false;
  }
  if (text.empty()) return false;
  Int value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow and leftover text are both refused: "12a" stops at the a, short of the end.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

namespace chart_cells {

bool Convert(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}
bool Convert(std::string_view text, int32_t& out) { return ParseInt(text, out); }
bool Convert(std::string_view text, int64_t& out) { return ParseInt(text, out); }
bool Convert(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return false;
  }
  if (text.empty()) return false;
  float value = 0;
  // Fixed format takes no exponent: "1e3" stops after the 1 and is refused. isfinite turns away
  // "inf" and "nan".
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace chart_cells

namespace chart_rows_detail {

void Fail(std::string_view record, size_t row, std::string_view column, std::string_view why) {
  std::string message = "[ERR] LoadChart : " + std::string(record) + " row " + std::to_string(row);
  // The column is empty when the whole row is at fault. Rows count from 0.
  if (!column.empty()) message += " column " + std::string(column);
  message += ": " + std::string(why);
  throw ChartError(message);
}

const nlohmann::json& Rows(const nlohmann::json* chart, std::string_view record) {
  if (chart == nullptr || chart->is_null()) throw ChartError("[ERR] LoadChart : null : " + std::string(record));
  if (!chart->is_object()) throw ChartError("[ERR] LoadChart : " + std::string(record) + ": chart is not an object");
  auto it = chart->find("rows");
  if (it == chart->end() || !it->is_array()) {
    throw ChartError("[ERR] LoadChart : " + std::string(record) + ": \"rows\" is missing or not an array");
  }
  return *it;
}

}  // namespace chart_rows_detail
