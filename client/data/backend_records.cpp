/*
 * Changes the backend records in memory: class promotion, attendance marks, daily goods, diamond
 * and coin balances, reward packages. Sending a changed record is left to the caller. The diamond
 * methods work together: a spend notes how much came from the free and the paid balance, and a
 * recall puts those parts back. Account rewards and packages are removed by address, so the
 * pointer passed in has to point into the same inventory's lists.
 */
#include "client/data/backend_records.h"

#include <algorithm>

#include "client/data/const.h"
#include "client/data/debugb.h"

std::string UserDB::ToString() const { return ordered_json(*this).dump(); }

bool UserDB::IsLevelAndClassMax() const {
  return Level.Level >= Const::MAX_LEVEL && static_cast<int>(MyClass) >= Const::MAX_CLASS_LEVEL;
}

bool UserDB::CheckClassUp() const {
  // The level has to pass MAX_LEVEL, not just reach it; AccountLevelUp has no ceiling, so it can
  // get there.
  return static_cast<int>(MyClass) < Const::MAX_CLASS_LEVEL && Level.Level > Const::MAX_LEVEL;
}

void UserDB::AccountClassUp() {
  if (static_cast<int>(MyClass) >= Const::MAX_CLASS_LEVEL) return;
  MyClass = static_cast<ClassType>(static_cast<int>(MyClass) + 1);
  Level.Level = 1;
}

void DailyCheck::Reset(int32_t dailyCheckSeason) {
  DailyCheckSeason = dailyCheckSeason;
  checkTime.clear();
  DailyCheckRewardReceive.assign(Const::DAILY_CHECK_MAX_COUNT, false);
  DailyCheckCurCount = 0;
}

bool DailyCheck::Receive(const std::string& receiveTime) {
  // The count doubles as the index of the next flag, and the stored list may have any length, so
  // both limits are checked before indexing.
  if (DailyCheckCurCount < 0 || DailyCheckCurCount >= static_cast<int32_t>(DailyCheckRewardReceive.size()) ||
      DailyCheckCurCount >= Const::DAILY_CHECK_MAX_COUNT) {
    Debugb::Warn("[DailyCheck] Receive refused: count " + std::to_string(DailyCheckCurCount) + " of " +
               std::to_string(DailyCheckRewardReceive.size()));
    return false;
  }
  DailyCheckRewardReceive[static_cast<size_t>(DailyCheckCurCount)] = true;
  ++DailyCheckCurCount;
  checkTime = receiveTime;
  return true;
}

void DailyCheck::AllReceive() {
  std::fill(DailyCheckRewardReceive.begin(), DailyCheckRewardReceive.end(), true);
  // A count equal to the list size makes later Receive calls refuse.
  DailyCheckCurCount = static_cast<int32_t>(DailyCheckRewardReceive.size());
}

bool DailyCheck::SetDailyRewardReceive(int32_t count, bool flag) {
  if (count < 0 || count >= static_cast<int32_t>(DailyCheckRewardReceive.size())) {
    Debugb::Warn("[DailyCheck] SetDailyRewardReceive out of range: " + std::to_string(count));
    return false;
  }
  DailyCheckRewardReceive[static_cast<size_t>(count)] = flag;
  return true;
}

void DailyGoods::SetMyTodayDailyGoods(Const::SystemTime curTime, std::vector<ShopData> dailyGoodsList) {
  checkTime = Const::ToTimeStamp(curTime);
  myBuyDailyGoodsList.clear();
  myShopDailyGoodsList = std::move(dailyGoodsList);
}

void InventoryDB::AddDiamond(int32_t diamond, bool isFree) { (isFree ? FreeDiamond : CostDiamond) += diamond; }
void InventoryDB::RemoveDiamond(int32_t diamond, bool isFree) { (isFree ? FreeDiamond : CostDiamond) -= diamond; }

bool InventoryDB::UseDiamond(int32_t diamond, DiamondSpend* spend) {
  useFreeDia = 0;
  useCostDia = 0;
  if (spend) *spend = {};
  // Summed in 64 bits so that two large balances cannot overflow. A refusal leaves both balances
  // alone, but the previous split is already zeroed.
  if (static_cast<int64_t>(FreeDiamond) + CostDiamond < diamond) return false;
  if (FreeDiamond >= diamond) {
    useFreeDia = diamond;
    FreeDiamond -= diamond;
  } else {
    useFreeDia = FreeDiamond;
    // Free diamonds go first: with 30 free and 100 paid, a spend of 50 takes 30 free and 20 paid,
    // leaving 0 and 80. The paid part must be computed before FreeDiamond is cleared.
    useCostDia = diamond - FreeDiamond;
    FreeDiamond = 0;
    CostDiamond -= useCostDia;
  }
  if (spend) *spend = {useFreeDia, useCostDia};
  return true;
}

void InventoryDB::ReCallDiamond() {
  FreeDiamond += useFreeDia;
  CostDiamond += useCostDia;
  // Cleared so that a second call gives nothing back twice.
  useFreeDia = 0;
  useCostDia = 0;
}

void InventoryDB::ReCallDiamond(const DiamondSpend& spend) {
  FreeDiamond += spend.free;
  CostDiamond += spend.cost;
}

bool InventoryDB::UseCoin(int32_t coin) {
  if (Gold < coin) return false;
  Gold -= coin;
  return true;
}

bool InventoryDB::RemoveAccountReward(const AccountRewardDB* reward) {
  for (auto it = AccountRewards.begin(); it != AccountRewards.end(); ++it) {
    // Matches by address; an equal copy is not found.
    if (&*it == reward) {
      AccountRewards.erase(it);
      return true;
    }
  }
  return false;
}

void InventoryDB::AddRewardCore(int32_t coreCount, int32_t coreRewardMax) {
  MyDailyReward.MyGetCoreCount += coreCount;
  // Caps the total: 8 held plus 5 with a maximum of 10 gives 10.
  if (MyDailyReward.MyGetCoreCount >= coreRewardMax) MyDailyReward.MyGetCoreCount = coreRewardMax;
}

RewardPackageDB* InventoryDB::GetPackage(int64_t instanceID) {
  for (auto& p : Rewards) {
    if (p.InstantId == instanceID) return &p;
  }
  return nullptr;
}

void InventoryDB::RemovePackage(const RewardPackageDB* rewardPackage) {
  if (!rewardPackage) return;
  for (auto it = Rewards.begin(); it != Rewards.end(); ++it) {
    if (&*it == rewardPackage) {
      Rewards.erase(it);
      return;
    }
  }
}

std::vector<RewardElementDB> InventoryDB::GetRewards(int64_t instantId) const {
  for (const auto& p : Rewards) {
    if (p.InstantId == instantId) return p.Rewards;
  }
  return {};
}

