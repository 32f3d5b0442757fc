#pragma once
// The 20-day attendance: which day can be received now, and receiving it. A day is received
// with the server's now: the receipt, its stamp and its gold or dia go into the user record as
// one change with one write, and only an acknowledged write counts as received. Nothing can be
// received outside the season's configured days (DAILY_CHECK_START_DAY ~ DAILY_CHECK_END_DAY).
#include <cstdint>
#include <functional>
#include <optional>

#include "client/data/const.h"

class AccountData;
class MetaDataManager;
struct DailyCheckData;

class DailyCheckModel {
 public:
  using AskServerTime = std::function<void(std::function<void(std::optional<Const::SystemTime>)>)>;
  enum class Give { Received, Refused, Failed };

  DailyCheckModel(MetaDataManager& meta, AccountData& account, int localOffsetSeconds)
      : meta_(meta), account_(account), offset_(localOffsetSeconds) {}

  // Works out the day that can be received; `ready` runs when it is known (at once for a
  // fresh season or a full one, otherwise after the server's answer). A fresh season's first
  // day is offered at once; when the season has configured days, `ready` runs again once the
  // server's now shows the season is over.
  void Show(AskServerTime ask, std::function<void()> ready);
  // Receives `day` when it is the receivable one; false (nothing happens) for any other.
  // `done` runs once the write is answered: Refused when the server's now is past the season.
  bool TryReceive(int day, AskServerTime ask, std::function<void(Give, const DailyCheckData*)> done);
  int ReceiveDay() const { return receiveDay_; }
  bool Busy() const { return busy_; }

  // The day rule of a shown sheet: with `count` days received and the last receipt at
  // `checkTime`, the day index that can be received at now (-1 for none).
  // Whether the local day at `now` lies in the season's configured days (always, when the
  // configuration names none); HasSeasonDays says whether it names any.
  static bool InSeason(const MetaDataManager& meta, Const::SystemTime now, int offset);
  static bool HasSeasonDays(const MetaDataManager& meta);
  static int CalcCanReceiveDailyReward(Const::SystemTime now, int32_t count, const std::string& checkTime, int offset);

 private:
  MetaDataManager& meta_;
  AccountData& account_;
  bool InSeason(Const::SystemTime now) const { return InSeason(meta_, now, offset_); }
  int offset_;
  int receiveDay_ = -1;
  bool busy_ = false;
};
