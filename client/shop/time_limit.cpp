/*
 * Drives the countdowns: CheckLeftTime sets LeftSec from a given time, and the tick started by
 * Init lowers it by one each second. The two classes differ in how they find the seconds left and
 * count what has elapsed.
 */
#include "client/shop/time_limit.h"

#include <algorithm>
#include <climits>

#include "client/data/const.h"
#include "client/shop/time_rules.h"
#include "platform/rx/timers.h"

TimeLimitDaily::TimeLimitDaily(int localOffsetSeconds) : offset_(localOffsetSeconds) {}

// The tick's callback holds this object's address, and its owner may live longer, so the tick has
// to end here.
TimeLimitDaily::~TimeLimitDaily() { tick_.Dispose(); }

void TimeLimitDaily::Init(int32_t elapseSecLimit, engine::Lifetime owner) {
  elapseSec = elapseSecLimit;
  // Ends the tick of an earlier Init, so two ticks never lower the count together.
  tick_.Dispose();
  tick_ = rx::Interval(1.0, owner).Subscribe([this](const int64_t&) { LeftSec.SetValue(LeftSec.Value() - 1); });
}

void TimeLimitDaily::CheckLeftTime(Const::SystemTime now) {
  LeftSec.SetValue(TimeRules::SecondsToLocalMidnight(now, offset_));
}

int32_t TimeLimitDaily::CheckOverTime(std::string_view lastAccessTime, Const::SystemTime now) const {
  return TimeRules::IsOverLocalDay(lastAccessTime, now, offset_) ? 1 : 0;
}

void TimeLimitSec::CheckLeftTime(Const::SystemTime now) {
  const std::string next = nextTime_ ? nextTime_() : std::string();
  const auto left = next.empty() ? std::nullopt : TimeRules::SecondsUntil(next, now);
  // With a period of 3600, a stamp 90 seconds ahead gives 90, one passed 20 seconds ago gives -20,
  // and a missing or unreadable one gives 3600.
  const int64_t seconds = left ? *left : elapseSec;
  LeftSec.SetValue(static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX)));
}

int32_t TimeLimitSec::CheckOverTime(std::string_view lastAccessTime, Const::SystemTime now) const {
  // Relies on Init having stored the period; before that it is 0 and no periods are counted.
  return TimeRules::PeriodsSince(lastAccessTime, now, elapseSec);
}
