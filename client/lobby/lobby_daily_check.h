#pragma once
// Whether the lobby opens the daily attendance: starts a new season when the configured one is
// higher, and opens at most once per calendar day and never after a full season.
#include <cstdint>

#include "client/data/const.h"

class DailyCheck;

bool ShouldOpenDailyCheck(DailyCheck& check, int32_t configSeason, Const::SystemTime nowLocal, int localOffsetSeconds = 0);
