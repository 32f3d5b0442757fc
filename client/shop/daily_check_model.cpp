/*
 * Decides which attendance day is receivable and carries out its receipt. Show sets receiveDay_,
 * the single day TryReceive accepts, from the user record and the server's time. TryReceive
 * withdraws that day, asks for the time again, checks the record and the season, and hands one
 * combined change to the account. busy_ spans the whole exchange, so only one receipt is in flight
 * at a time.
 */
#include "client/shop/daily_check_model.h"

#include <string>

#include "client/data/account_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/small_meta_data.h"
#include "client/shop/time_rules.h"

int DailyCheckModel::CalcCanReceiveDailyReward(Const::SystemTime now, int32_t count, const std::string& checkTime,
                                               int offset) {
  if (count < 0 || count >= Const::DAILY_CHECK_MAX_COUNT) return -1;
  if (count == 0) return 0;
  if (checkTime.empty()) return -1;
  // The count doubles as the next zero-based index: with 3 days received, 0 to 2 are done and 3 is
  // offered once the local day of checkTime has passed.
  return TimeRules::IsOverLocalDay(checkTime, now, offset) ? count : -1;
}

bool DailyCheckModel::HasSeasonDays(const MetaDataManager& meta) {
  return meta.Config->Has("DAILY_CHECK_START_DAY") || meta.Config->Has("DAILY_CHECK_END_DAY");
}

bool DailyCheckModel::InSeason(const MetaDataManager& meta, Const::SystemTime now, int offset) {
  if (!HasSeasonDays(meta)) return true;
  // Has is asked first because the result of Get is dereferenced; a bound that is not configured
  // is passed on as an empty string.
  const auto day = [&meta](const char* key) { return meta.Config->Has(key) ? *meta.Config->Get(key) : std::string(); };
  return TimeRules::IsInLocalDays(day("DAILY_CHECK_START_DAY"), day("DAILY_CHECK_END_DAY"), now, offset);
}

void DailyCheckModel::Show(AskServerTime ask, std::function<void()> ready) {
  const DailyCheck& check = account_.user().DailyCheck;
  const int32_t c = check.DailyCheckCurCount;
  receiveDay_ = -1;
  if (c == 0) {
    receiveDay_ = 0;
    if (ready) ready();
    if (!ask || !HasSeasonDays(meta_)) return;
    // The first day is offered at once; the server's now only takes it back past the season.
    ask([this, ready](std::optional<Const::SystemTime> now) {
      // Without an answer the offer stands, since TryReceive checks the season again. If the day
      // was taken meanwhile, receiveDay_ is no longer 0 and the late reply changes nothing.
      if (!now || InSeason(*now) || receiveDay_ != 0) return;
      receiveDay_ = -1;
      if (ready) ready();
    });
    return;
  }
  if (c >= Const::DAILY_CHECK_MAX_COUNT || check.checkTime.empty() || !ask) {
    if (ready) ready();
    return;
  }
  ask([this, ready](std::optional<Const::SystemTime> now) {
    if (now) {
      // Read again, because the record may have changed while the server was answering.
      const DailyCheck& at = account_.user().DailyCheck;
      receiveDay_ = InSeason(*now) ? CalcCanReceiveDailyReward(*now, at.DailyCheckCurCount, at.checkTime, offset_) : -1;
    }
    if (ready) ready();
  });
}

bool DailyCheckModel::TryReceive(int day, AskServerTime ask, std::function<void(Give, const DailyCheckData*)> done) {
  if (busy_ || day < 0 || day >= Const::DAILY_CHECK_MAX_COUNT || day != receiveDay_ || !ask) return false;
  const auto& rows = meta_.DailyCheck->GetDailyCheckData();
  if (static_cast<size_t>(day) >= rows.size()) return false;
  // Copied, as the replies below use the row after this call has returned.
  const DailyCheckData row = rows[static_cast<size_t>(day)];
  receiveDay_ = -1;
  busy_ = true;
  ask([this, day, row, done](std::optional<Const::SystemTime> now) {
    const DailyCheck& check = account_.user().DailyCheck;
    // A count that differs from day means the record changed during the request, so this row no
    // longer belongs to the next receipt.
    if (!now || check.DailyCheckCurCount != day) {
      busy_ = false;
      if (now) receiveDay_ = -1;
      else receiveDay_ = day;  // the day stays receivable after a failed request
      if (done) done(Give::Failed, nullptr);
      return;
    }
    if (!InSeason(*now)) {
      busy_ = false;
      receiveDay_ = -1;
      if (done) done(Give::Refused, nullptr);
      return;
    }
    const std::string stamp = TimeRules::Stamp(*now);
    const int32_t coin = row.itemName == "coin" ? row.amount : 0;
    const int32_t dia = row.itemName == "dia" ? row.amount : 0;
    // A copy, because check refers to the live record that Receive changes and the undo needs the
    // old values.
    const DailyCheck before = check;
    account_.ApplyUserChange(
        [stamp, coin, dia](UserDB& u) {
          u.DailyCheck.Receive(stamp);
          u.Inventory.AddCoin(coin);
          u.Inventory.AddDiamond(dia, true);
        },
        [before, coin, dia](UserDB& u) {
          // The receipt is put back whole but the currencies by amount, so coins or dia gained in
          // between are kept.
          u.DailyCheck = before;
          u.Inventory.RemoveCoin(coin);
          u.Inventory.RemoveDiamond(dia, true);
        },
        [this, day, row, done](bool ok) {
          busy_ = false;
          if (!ok) receiveDay_ = day;
          // The row belongs to this callback, so done must not keep the pointer after it returns.
          if (done) done(ok ? Give::Received : Give::Failed, ok ? &row : nullptr);
        });
  });
  return true;
}
