/*
 * The season reset runs before both tests, so a new season is judged on the reset check; with no
 * last check time the day test is skipped.
 */
#include "client/lobby/lobby_daily_check.h"

#include "client/data/backend_records.h"
#include "client/data/const.h"

bool ShouldOpenDailyCheck(DailyCheck& check, int32_t configSeason, Const::SystemTime nowLocal, int localOffsetSeconds) {
  if (check.DailyCheckSeason < configSeason) check.Reset(configSeason);
  if (check.GetMyDailyRewardCount() >= Const::DAILY_CHECK_MAX_COUNT) return false;
  if (!check.GetLastCheckTime().empty() &&
      !Const::IsOverDayFromLastAccessTime(nowLocal, check.GetLastCheckTime(), localOffsetSeconds))
    return false;
  return true;
}
