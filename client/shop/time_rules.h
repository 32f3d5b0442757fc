#pragma once
// The lobby's day and period rules. "Now" is always the server's UTC instant; a day ends at the
// device's local midnight, found from the local offset. Stamps in records are UTC moments in
// the backend's stamp form, so every day test compares local calendar dates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/data/const.h"

namespace TimeRules {

using SystemTime = Const::SystemTime;

// The installed clock's offset of local time from UTC, in seconds.
int LocalOffset();
// `utc` in the backend's stamp form.
std::string Stamp(SystemTime utc);
// Whole seconds from `utc` to the next local midnight: 86400 exactly at midnight, 1 one second
// before it.
int32_t SecondsToLocalMidnight(SystemTime utc, int offsetSeconds);
// True once the local calendar day after the stamp's local day has begun at `utcNow`. An
// unreadable stamp counts as a day long past.
bool IsOverLocalDay(std::string_view stamp, SystemTime utcNow, int offsetSeconds);
// True while the local calendar date at `utcNow` lies from `firstDay` to `lastDay`, both
// included, each a "YYYY.MM.DD" date (the attendance season's period). An empty or unreadable
// bound leaves that side open.
bool IsInLocalDays(std::string_view firstDay, std::string_view lastDay, SystemTime utcNow, int offsetSeconds);
// Whole periods of `periodSeconds` from the stamp to now; a stamp in the future, an unreadable
// stamp or a period of 0 or less counts none.
int32_t PeriodsSince(std::string_view stamp, SystemTime utcNow, int32_t periodSeconds);
// Whole seconds from now to the stamp (negative once it has passed); nullopt when unreadable.
std::optional<int64_t> SecondsUntil(std::string_view stamp, SystemTime utcNow);
// "hh:mm:ss" of a count of seconds (hours not wrapped; a negative count shows 00:00:00).
std::string Clock(int64_t seconds);

}  // namespace TimeRules
