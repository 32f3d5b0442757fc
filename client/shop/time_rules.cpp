/*
 * Does the date and period arithmetic on instants passed in by the caller; only LocalOffset reads
 * the clock. Day rules add the offset and then floor to whole days, while period rules work on
 * plain UTC differences.
 */
#include "client/shop/time_rules.h"

#include <chrono>
#include <cstdio>

#include "client/data/const.h"
#include "platform/engine/clock.h"

namespace TimeRules {

using namespace std::chrono;

int LocalOffset() { return engine::GetClock().LocalOffsetSeconds(); }

std::string Stamp(SystemTime utc) { return Const::ToTimeStamp(utc); }

int32_t SecondsToLocalMidnight(SystemTime utc, int offsetSeconds) {
  const SystemTime local = utc + seconds(offsetSeconds);
  // At 05:00 local time the next midnight is 19 hours off, giving 68400.
  const SystemTime midnight = floor<days>(local) + days(1);
  return static_cast<int32_t>(duration_cast<seconds>(midnight - local).count());
}

bool IsOverLocalDay(std::string_view stamp, SystemTime utcNow, int offsetSeconds) {
  const auto at = Const::ParseTimeStamp(stamp);
  if (!at) return true;
  // Compares dates, not 24-hour spans: a stamp at 23:59 local is over two minutes later, at 00:01.
  // A stamp in the future is not over.
  return floor<days>(*at + seconds(offsetSeconds)) < floor<days>(utcNow + seconds(offsetSeconds));
}

namespace {
std::optional<sys_days> ParseDay(std::string_view text) {
  int y = 0;
  unsigned m = 0, d = 0;
  int used = 0;
  const std::string s(text);
  // %n stores how many characters were read and is not counted in the result of 3. Comparing it
  // with the length refuses trailing text.
  if (std::sscanf(s.c_str(), "%4d.%2u.%2u%n", &y, &m, &d, &used) != 3 || used != static_cast<int>(s.size())) return std::nullopt;
  const year_month_day date{year{y}, month{m}, day{d}};
  // Refuses dates that do not exist, such as 2023.02.30.
  if (!date.ok()) return std::nullopt;
  return sys_days(date);
}
}  // namespace

bool IsInLocalDays(std::string_view firstDay, std::string_view lastDay, SystemTime utcNow, int offsetSeconds) {
  const sys_days today = floor<days>(utcNow + seconds(offsetSeconds));
  const auto first = ParseDay(firstDay);
  const auto last = ParseDay(lastDay);
  // Each missing bound passes its own half, so two unreadable bounds accept every day.
  return (!first || *first <= today) && (!last || today <= *last);
}

int32_t PeriodsSince(std::string_view stamp, SystemTime utcNow, int32_t periodSeconds) {
  const auto at = Const::ParseTimeStamp(stamp);
  if (!at || periodSeconds <= 0 || *at > utcNow) return 0;
  const int64_t elapsed = duration_cast<seconds>(utcNow - *at).count();
  // Started periods are dropped: 7250 seconds at a period of 3600 count 2.
  const int64_t periods = elapsed / periodSeconds;
  return periods > INT32_MAX ? INT32_MAX : static_cast<int32_t>(periods);
}

std::optional<int64_t> SecondsUntil(std::string_view stamp, SystemTime utcNow) {
  const auto at = Const::ParseTimeStamp(stamp);
  if (!at) return std::nullopt;
  // Fractions of a second are cut toward zero, so a stamp less than a second away gives 0.
  return duration_cast<seconds>(*at - utcNow).count();
}

std::string Clock(int64_t s) {
  if (s < 0) s = 0;
  char text[64];
  // For 3725 the hours are 1, the minutes 62 - 60 = 2 and the seconds 5: 01:02:05. A count of
  // 90000 shows 25:00:00.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 - (s / 3600) * 60), static_cast<long long>(s % 60));
  return text;
}

}  // namespace TimeRules
