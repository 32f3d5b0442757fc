/*
 * Converts between clock time points and the service's UTC text. Writing gives exactly three
 * fraction digits, while reading takes none to nine, so text with a finer fraction does not come
 * back unchanged. Reading is strict about position and range and answers nullopt for bad input.
 */
#include "platform/backend/time_format.h"

#include <cstdio>

namespace backend {

std::string FormatUtc(SystemTime t) {
  using namespace std::chrono;
  const auto ms = time_point_cast<milliseconds>(t);
  // floor rounds down for times before 1970 too: -1 ms falls on day -1 with 86399999 ms left over,
  // giving 1969-12-31T23:59:59.999Z.
  const auto day = floor<days>(ms);
  const year_month_day ymd{day};
  const hh_mm_ss hms{ms - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()),
                static_cast<int>(hms.subseconds().count()));
  return buf;
}

std::string FormatUtcMs(int64_t unix_ms) {
  return FormatUtc(SystemTime{std::chrono::milliseconds(unix_ms)});
}

std::optional<SystemTime> ParseUtc(std::string_view s) {
  using namespace std::chrono;
  // Reads exactly n digits; signs and spaces are refused.
  auto digits = [&](size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, sec;
  // Twenty characters is the shortest form, with no fraction. Testing the size first keeps the
  // fixed indexes here and s[19] below in bounds.
  if (s.size() < 20 || !digits(0, 4, y) || s[4] != '-' || !digits(5, 2, mo) || s[7] != '-' ||
      !digits(8, 2, d) || s[10] != 'T' || !digits(11, 2, h) || s[13] != ':' ||
      !digits(14, 2, mi) || s[16] != ':' || !digits(17, 2, sec)) {
    return std::nullopt;
  }
  size_t pos = 19;
  int64_t nanos = 0;
  if (s[pos] == '.') {
    ++pos;
    size_t n = 0;
    // The first fraction digit is worth 100000000 ns and each next one a tenth of that, so ".25"
    // adds 200000000 and 50000000.
    int64_t scale = 100000000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      if (n >= 9) return std::nullopt;
      nanos += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++n;
    }
    if (n == 0) return std::nullopt;
  }
  // 'Z' must be the last character. The size test comes first because the digit loop may have
  // stopped at the end of the text.
  if (pos + 1 != s.size() || s[pos] != 'Z') return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses dates such as February 30. A leap second written as 60 is refused as well.
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  // Digits finer than the system clock's tick are cut off here.
  return time_point_cast<system_clock::duration>(sys_days{ymd} + hours{h} + minutes{mi} +
                                                 seconds{sec} + nanoseconds{nanos});
}

}  // namespace backend
