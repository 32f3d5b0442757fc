#pragma once
// The home page's timed boxes. The daily reward box accrues one box per configured period, at
// most 2 waiting; the core reward turns cores won in matches into boxes, up to the configured
// number of cores a local day. Taking a box changes its count in the same write that gives the
// box's rewards, and a take or a countdown waits for its own answer before another starts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/data/const.h"
#include "client/shop/shop_purchase.h"
#include "client/shop/time_limit.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

class AccountData;
class MetaDataManager;

// Asks the server for now; the answer (nullopt on failure) comes in a later frame.
using AskServerTime = std::function<void(std::function<void(std::optional<Const::SystemTime>)>)>;
// Opens a box for a reward: rolls it and gives it together with `extra` (ShopPurchase::OpenBox).
using BoxOpener = std::function<ShopPurchase::Result(const std::string& boxName, const std::string& sprite,
                                                     ShopPurchase::Extra extra, std::function<void(bool)> done)>;

class DailyRewardModel {
 public:
  static constexpr int32_t COUNT_CAP = 2;
  DailyRewardModel(MetaDataManager& meta, AccountData& account, int localOffsetSeconds);
  void Init(engine::Lifetime owner, AskServerTime askServer);
  void CalcServerTime(Const::SystemTime now);
  void AddDailyRewardCount(int32_t count);
  void UpdateDailyRewardDB(Const::SystemTime now, bool setNextRewardTime);
  // A touch on the box: false when nothing can be taken (none waiting, or a take in flight).
  bool Take(const BoxOpener& open, ThemaType theme);

  rx::ReactiveProperty<int32_t> DailyRewardCount{0};
  TimeLimitSec& Timer() { return timer_; }
  bool Pending() const { return taking_ || asking_; }

 private:
  MetaDataManager& meta_;
  AccountData& account_;
  int32_t period_ = 0;
  int32_t maxCount_ = 0;
  TimeLimitSec timer_;
  AskServerTime askServer_;
  bool asking_ = false, taking_ = false;
  bool armed_ = false;  // the countdown counts only once a server time has set it
  rx::Disposable watch_;
};

class CoreRewardModel {
 public:
  CoreRewardModel(MetaDataManager& meta, AccountData& account, int localOffsetSeconds);
  void Init(engine::Lifetime owner, AskServerTime askServer);
  void CalcServerTime(Const::SystemTime now);
  void ResetCoreReward();
  void UpdateCoreRewardDB(Const::SystemTime now);
  bool CanCoreReward() const;
  // A touch on the core box: false when nothing can be taken.
  bool Take(const BoxOpener& open, ThemaType theme);

  rx::ReactiveProperty<int32_t> MyGetCoreCount{0};
  rx::ReactiveProperty<int32_t> MyUseCoreCount{0};
  int32_t maxCoreCount = 0, useCoreCount = 0;
  TimeLimitDaily& Timer() { return timer_; }

 private:
  void Refresh();
  MetaDataManager& meta_;
  AccountData& account_;
  TimeLimitDaily timer_;
  AskServerTime askServer_;
  bool asking_ = false, taking_ = false;
  bool armed_ = false;  // the countdown counts only once a server time has set it
  rx::Disposable watch_;
};
