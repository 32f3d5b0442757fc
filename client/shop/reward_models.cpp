/*
 * Runs the two timed reward boxes on top of the daily reward part of the user record. For each
 * model, Init reads the configuration and subscribes to its countdown, CalcServerTime catches up
 * with time passed and arms the countdown, and Take opens a box. The reactive properties mirror
 * the record for the views, so they are refreshed whenever the record changes. Time stamps are
 * written only from a server time, and when the server gives no answer nothing is credited or
 * stamped.
 */
#include "client/shop/reward_models.h"

#include <algorithm>
#include <chrono>

#include "client/data/account_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/shop/time_rules.h"

namespace {
DailyRewardDB& State(AccountData& a) { return a.user().Inventory.MyDailyReward; }
}  // namespace

// ---- Daily reward box ----

DailyRewardModel::DailyRewardModel(MetaDataManager& meta, AccountData& account, int localOffsetSeconds)
    : meta_(meta), account_(account),
      timer_(localOffsetSeconds, [&account] { return account.user().Inventory.MyDailyReward.NextDailyRewardTime; }) {}

void DailyRewardModel::Init(engine::Lifetime owner, AskServerTime askServer) {
  askServer_ = std::move(askServer);
  maxCount_ = meta_.Config->GetInt("DAILY_REWARD_MAX_COUNT");
  period_ = meta_.Config->GetInt("DAILY_REWARD_NEXT_TIME_SEC");
  timer_.Init(period_, owner);
  DailyRewardCount.SetValue(State(account_).MyDailyRewardCount);
  // Drops the subscription of an earlier Init, so that one countdown never credits a box twice.
  watch_.Dispose();
  watch_ = timer_.LeftSec.Subscribe([this](const int32_t& left) {
    // The countdown can report zero repeatedly while a request is out, and asking_ holds it to one
    // request. A full stock asks for nothing, as there is no room for another box.
    if (!armed_ || left > 0 || asking_ || !askServer_ || DailyRewardCount.Value() >= maxCount_) return;
    asking_ = true;
    askServer_([this](std::optional<Const::SystemTime> now) {
      asking_ = false;
      // Cleared before the answer is looked at, so after a failure the next report of zero can ask
      // again.
      if (!now) return;
      // The box is credited with the server's answer, so a failed request credits nothing.
      if (DailyRewardCount.Value() < maxCount_) AddDailyRewardCount(1);
      UpdateDailyRewardDB(*now, true);
    });
  });
}

// Credits the boxes for the periods that passed since the last stamp, then starts the countdown
// from the given time. With a full stock the stamps stay as they are. The countdown is armed last,
// so values it reports before this are ignored.
void DailyRewardModel::CalcServerTime(Const::SystemTime now) {
  const int32_t k = timer_.CheckOverTime(State(account_).MyDailyRewardTime, now);
  if (k > 0 && DailyRewardCount.Value() < maxCount_) {
    AddDailyRewardCount(k);
    UpdateDailyRewardDB(now, true);
  }
  timer_.CheckLeftTime(now);
  armed_ = true;
}

void DailyRewardModel::AddDailyRewardCount(int32_t n) {
  // Added in 64 bits and then clamped, so a long absence cannot overflow: one box waiting plus 5
  // periods gives 6, stored as 2.
  const int64_t count = static_cast<int64_t>(DailyRewardCount.Value()) + n;
  DailyRewardCount.SetValue(static_cast<int32_t>(std::clamp<int64_t>(count, 0, COUNT_CAP)));
}

// Writes the property's count over the record's, so the property must be up to date before this is
// called or a change made in the record is lost. Without setNext the running period is left alone
// and only the count is saved.
void DailyRewardModel::UpdateDailyRewardDB(Const::SystemTime now, bool setNext) {
  DailyRewardDB& s = State(account_);
  s.MyDailyRewardCount = DailyRewardCount.Value();
  if (setNext) {
    s.MyDailyRewardTime = TimeRules::Stamp(now);
    s.NextDailyRewardTime = TimeRules::Stamp(now + std::chrono::seconds(period_));
    // Runs after the new stamps are stored, because the timer was built with a callback that reads
    // NextDailyRewardTime from the record.
    timer_.CheckLeftTime(now);
  }
  account_.UpdateUserDB();
}

bool DailyRewardModel::Take(const BoxOpener& open, ThemaType) {
  // Both counts must show a waiting box: the record is what the opening changes, the property is
  // what the player sees.
  if (taking_ || State(account_).MyDailyRewardCount <= 0 || DailyRewardCount.Value() <= 0) return false;
  const UserDB& u = account_.user();
  const RewardCheckData* row = meta_.RewardCheck ? meta_.RewardCheck->GetMyDailyReward(u.Level.Level, u.MyClass) : nullptr;
  if (!row) {
    Debugb::Warn("[Shop] no daily reward row for this account");
    return false;
  }
  ShopPurchase::Extra extra;
  // The count changes by one relative to the record at that moment rather than being set, so
  // undoing it does not overwrite a box credited in between.
  extra.apply = [](UserDB& x) { x.Inventory.MyDailyReward.MyDailyRewardCount -= 1; };
  extra.revert = [](UserDB& x) { x.Inventory.MyDailyReward.MyDailyRewardCount += 1; };
  taking_ = true;
  const auto r = open(row->rewardName, "shop_box_1", extra, [this](bool ok) {
    taking_ = false;
    // Read back from the record whether the write succeeded or not, so the display follows
    // whatever the record ended up with.
    DailyRewardCount.SetValue(State(account_).MyDailyRewardCount);
    if (!ok || !askServer_) return;
    // Taking from a full stock restarts the period, with the server's now.
    const bool restart = DailyRewardCount.Value() == 1;
    // Going from 2 boxes to 1 restarts the period. Going from 1 to 0 saves the count only, and the
    // period already running continues.
    askServer_([this, restart](std::optional<Const::SystemTime> now) {
      if (now) UpdateDailyRewardDB(*now, restart);
    });
  });
  if (r != ShopPurchase::Result::Done) {
    // Released here for an opening that did not go through; otherwise every later touch would be
    // refused.
    taking_ = false;
    return false;
  }
  DailyRewardCount.SetValue(State(account_).MyDailyRewardCount);
  return true;
}

// ---- Core reward ----

CoreRewardModel::CoreRewardModel(MetaDataManager& meta, AccountData& account, int localOffsetSeconds)
    : meta_(meta), account_(account), timer_(localOffsetSeconds) {}

void CoreRewardModel::Refresh() {
  MyGetCoreCount.SetValue(State(account_).MyGetCoreCount);
  MyUseCoreCount.SetValue(State(account_).UseCoreCount);
}

void CoreRewardModel::Init(engine::Lifetime owner, AskServerTime askServer) {
  askServer_ = std::move(askServer);
  maxCoreCount = meta_.Config->GetInt("CORE_REWARD_MAX");
  useCoreCount = meta_.Config->GetInt("CORE_REWARD_USE");
  timer_.Init(0, owner);
  Refresh();
  watch_.Dispose();
  watch_ = timer_.LeftSec.Subscribe([this](const int32_t& left) {
    // A day's end is handled once per answer: further reports of zero are ignored until the server
    // has replied.
    if (!armed_ || left > 0 || asking_ || !askServer_) return;
    asking_ = true;
    askServer_([this](std::optional<Const::SystemTime> now) {
      asking_ = false;
      if (!now) return;
      ResetCoreReward();
      UpdateCoreRewardDB(*now);
      // Restarts the countdown from the server's time, after the reset has been stored.
      timer_.CheckLeftTime(*now);
    });
  });
}

void CoreRewardModel::CalcServerTime(Const::SystemTime now) {
  // MyConnectionTime marks the day already accounted for. A reset stamps it with now through
  // UpdateCoreRewardDB, so the same day is not reset twice.
  if (timer_.CheckOverTime(State(account_).MyConnectionTime, now) > 0) {
    ResetCoreReward();
    UpdateCoreRewardDB(now);
  }
  timer_.CheckLeftTime(now);
  armed_ = true;
}

// Cores that were won but not used carry over to the next day: 5 won and 3 used leave 2 won and 0
// used. The result is held at zero if more were used than won.
void CoreRewardModel::ResetCoreReward() {
  DailyRewardDB& s = State(account_);
  s.MyGetCoreCount = std::max(0, s.MyGetCoreCount - s.UseCoreCount);
  s.UseCoreCount = 0;
  Refresh();
}

void CoreRewardModel::UpdateCoreRewardDB(Const::SystemTime now) {
  State(account_).MyConnectionTime = TimeRules::Stamp(now);
  account_.UpdateUserDB();
}

// Needs enough unused cores for one box and room for them under the daily limit. With 3 cores a
// box and a limit of 9, 7 won and 3 used allow another box; at 6 used only one core is left and
// the answer is no. A configured cost of zero never allows a box.
bool CoreRewardModel::CanCoreReward() const {
  const DailyRewardDB& s = const_cast<AccountData&>(account_).user().Inventory.MyDailyReward;
  return useCoreCount > 0 && s.UseCoreCount != maxCoreCount && s.MyGetCoreCount - s.UseCoreCount >= useCoreCount &&
         s.UseCoreCount + useCoreCount <= maxCoreCount;
}

bool CoreRewardModel::Take(const BoxOpener& open, ThemaType) {
  if (taking_ || !CanCoreReward()) return false;
  const UserDB& u = account_.user();
  const RewardCheckData* row = meta_.RewardCheck ? meta_.RewardCheck->GetMyCoreReward(u.Level.Level, u.MyClass) : nullptr;
  if (!row) {
    Debugb::Warn("[Shop] no core reward row for this account");
    return false;
  }
  // Copied so that revert takes back exactly what apply added, even if Init changes useCoreCount
  // in between.
  const int32_t use = useCoreCount;
  ShopPurchase::Extra extra;
  // Only the used count moves; the won count stays until the daily reset subtracts the used cores
  // from it.
  extra.apply = [use](UserDB& x) { x.Inventory.MyDailyReward.UseCoreCount += use; };
  extra.revert = [use](UserDB& x) { x.Inventory.MyDailyReward.UseCoreCount -= use; };
  taking_ = true;
  const auto r = open(row->rewardName, "reward_box_core", extra, [this](bool ok) {
    taking_ = false;
    Refresh();
    if (!ok || !askServer_) return;
    askServer_([this](std::optional<Const::SystemTime> now) {
      if (now) UpdateCoreRewardDB(*now);
    });
  });
  if (r != ShopPurchase::Result::Done) {
    taking_ = false;
    return false;
  }
  // Shows the used cores at once, without waiting for the answer to the write.
  Refresh();
  return true;
}
