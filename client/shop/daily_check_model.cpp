#include "client/shop/daily_check_model.h"

#include <string>

#include "client/data/account_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/small_meta_data.h"
#include "client/shop/time_rules.h"

int DailyCheckModel::CalcCanReceiveDailyReward(Const::SystemTime now, int32_t count, const std::string& checkTime,
                                               int offset) {
  if (count < 0 || count >= Const::DAILY_CHECK_MAX_COUNT) return -1;
  if (count == 0) return 0;
  if (checkTime.empty()) return -1;
  return TimeRules::IsOverLocalDay(checkTime, now, offset) ? count : -1;
}

void DailyCheckModel::Show(AskServerTime ask, std::function<void()> ready) {
  const DailyCheck& check = account_.user().DailyCheck;
  const int32_t c = check.DailyCheckCurCount;
  receiveDay_ = -1;
  if (c >= Const::DAILY_CHECK_MAX_COUNT || c == 0 || check.checkTime.empty() || !ask) {
    receiveDay_ = c == 0 ? 0 : -1;
    if (ready) ready();
    return;
  }
  ask([this, ready](std::optional<Const::SystemTime> now) {
    if (now) {
      const DailyCheck& at = account_.user().DailyCheck;
      receiveDay_ = CalcCanReceiveDailyReward(*now, at.DailyCheckCurCount, at.checkTime, offset_);
    }
    if (ready) ready();
  });
}

bool DailyCheckModel::TryReceive(int day, AskServerTime ask, std::function<void(Give, const DailyCheckData*)> done) {
  if (busy_ || day < 0 || day >= Const::DAILY_CHECK_MAX_COUNT || day != receiveDay_ || !ask) return false;
  const auto& rows = meta_.DailyCheck->GetDailyCheckData();
  if (static_cast<size_t>(day) >= rows.size()) return false;
  const DailyCheckData row = rows[static_cast<size_t>(day)];
  receiveDay_ = -1;
  busy_ = true;
  ask([this, day, row, done](std::optional<Const::SystemTime> now) {
    const DailyCheck& check = account_.user().DailyCheck;
    if (!now || check.DailyCheckCurCount != day) {
      busy_ = false;
      if (now) receiveDay_ = -1;
      else receiveDay_ = day;  // the day stays receivable after a failed request
      if (done) done(Give::Failed, nullptr);
      return;
    }
    const std::string stamp = TimeRules::Stamp(*now);
    const int32_t coin = row.itemName == "coin" ? row.amount : 0;
    const int32_t dia = row.itemName == "dia" ? row.amount : 0;
    const DailyCheck before = check;
    account_.ApplyUserChange(
        [stamp, coin, dia](UserDB& u) {
          u.DailyCheck.Receive(stamp);
          u.Inventory.AddCoin(coin);
          u.Inventory.AddDiamond(dia, true);
        },
        [before, coin, dia](UserDB& u) {
          u.DailyCheck = before;
          u.Inventory.RemoveCoin(coin);
          u.Inventory.RemoveDiamond(dia, true);
        },
        [this, day, row, done](bool ok) {
          busy_ = false;
          if (!ok) receiveDay_ = day;
          if (done) done(ok ? Give::Received : Give::Failed, ok ? &row : nullptr);
        });
  });
  return true;
}
