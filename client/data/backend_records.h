/*
 * Defines value records nested inside two rows, with small methods that query or change them in
 * place. UserDB owns the inventory, cards, statistics, flags and daily state, while CharacterDB
 * owns its skills and decks. GetPackage and GetAccountReward hand out pointers into the
 * inventory's vectors, which must not be kept once those vectors change. The to_json and from_json
 * pairs convert each nested record, and the two Parse functions at the end turn a failed
 * conversion into an empty result.
 */
#pragma once
// The player's lasting state as the backend stores it: one "UserInfo" row (UserDB) and one
// "CharacterInfo" row per character (NetworkBE::CharacterDB). Member names are the backend's
// keys; the JSON form keeps the declared order, writes enumerations as numbers and time
// stamps in the TIME_STAMP_FORMAT of UTC. Reading checks every value's type and range
// (from_json throws std::out_of_range or nlohmann::json::exception); an absent member keeps
// its default.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "client/data/chart_enums.h"
#include "client/data/const.h"
#include "client/data/enums.h"
#include "client/data/shop_data.h"

using ordered_json = nlohmann::ordered_json;

class BaseBE {
 public:
  virtual ~BaseBE() = default;
  virtual std::string ToString() const = 0;  // the record's JSON text
};

struct LevelDB {
  int32_t Level = 1;
  int64_t Exp = 0;
};

struct CardDB {
  int64_t CardId = 0;
  LevelDB Level;
  int64_t UseCount = 0;
  void IncreaseExp(int64_t exp) { Level.Exp += exp; }
  // Stops at zero: 30 less 50 leaves 0. The level itself is not lowered.
  void DecreaseExp(int64_t exp) { Level.Exp = Level.Exp - exp < 0 ? 0 : Level.Exp - exp; }
};

struct CharacterSkillDB {
  int64_t MetaId = 0;
  LevelDB Level;
};

struct CharacterDeckDB {
  int32_t Index = 0;
  bool Owner = false;
  std::vector<int64_t> Cards;
};

struct AccountRewardDB {
  // AddAccountReward fills this struct by position, level first and class second, so the order of
  // these two members matters.
  int32_t GetRewardLevel = 0;
  int32_t GetRewardClass = 0;
};

// The member RewardType has the same name as its type, which is why the type is written with a
// leading `::`.
struct RewardElementDB {
  int64_t RewardId = 0;
  ::RewardType RewardType = ::RewardType::None;
  int64_t Amount = 0;
  std::string rewards;
};

struct RewardPackageDB {
  // GetPackage, GetRewards and their callers look packages up by this id; AddPackage does not
  // check that it is unique, and the first match is returned.
  int64_t InstantId = 0;
  int64_t RewardId = 0;
  RewardType Type = RewardType::None;
  std::string OpenDate;
  bool IsNew = false;
  ThemaType ReceiveThemaType = ThemaType::None;
  std::vector<RewardElementDB> Rewards;
};

struct CheckFlag {
  bool TutorialRunner = false;
  bool TutorialDemon = false;
  bool Opening = false;
  bool DeckTuto = false;
  bool HomeTuto = false;
};

struct DailyRewardDB {
  // Evaluated whenever a record is constructed, so a stored row without this key gets the time at
  // which it was read.
  std::string MyConnectionTime = Const::ToTimeStamp(Const::UtcNow());
  int32_t MyGetCoreCount = 0;
  int32_t UseCoreCount = 0;
  int32_t MyDailyRewardCount = 0;
  // Copies MyConnectionTime, so that member must stay declared above this one: members are
  // initialised in declaration order.
  std::string MyDailyRewardTime = MyConnectionTime;
  std::string NextDailyRewardTime = MyConnectionTime;
};

// One attendance season of DAILY_CHECK_MAX_COUNT days.
class DailyCheck {
 public:
  std::string checkTime;
  // One flag per day, all unset at first. Reading a stored row replaces the whole list, so its
  // length may differ from DAILY_CHECK_MAX_COUNT.
  std::vector<bool> DailyCheckRewardReceive = std::vector<bool>(Const::DAILY_CHECK_MAX_COUNT, false);
  // Number of days received and also the index of the next one: at 3, Receive sets flag 3 and
  // moves the count to 4.
  int32_t DailyCheckCurCount = 0;
  int32_t DailyCheckSeason = 1;

  void Reset(int32_t dailyCheckSeason);
  // Marks today's day received. Refused (false, logged) when the season is complete or the
  // stored count does not index the flag array.
  bool Receive(const std::string& receiveTime);
  // Sets every flag and moves the count to the end; checkTime keeps its value.
  void AllReceive();
  int32_t GetMyDailyRewardCount() const { return DailyCheckCurCount; }
  const std::string& GetLastCheckTime() const { return checkTime; }
  // Changes one flag by zero-based index without moving the count; false (logged) when the index
  // is outside the list.
  bool SetDailyRewardReceive(int32_t count, bool flag);
  const std::vector<bool>& GetMyDailyCheckReceiveStatus() const { return DailyCheckRewardReceive; }
};

class DailyGoods {
 public:
  std::string checkTime;
  std::vector<ShopData> myShopDailyGoodsList;
  // Instance ids of goods bought from the current list; emptied whenever SetMyTodayDailyGoods
  // installs a new list.
  std::vector<int64_t> myBuyDailyGoodsList;

  // `curTime` is stored in its UTC form.
  void SetMyTodayDailyGoods(Const::SystemTime curTime, std::vector<ShopData> dailyGoodsList);
  void EnrollMyBuyDailyGoods(int64_t instanceID) { myBuyDailyGoodsList.push_back(instanceID); }
  const std::vector<ShopData>& GetMyTodayDailyGoods() const { return myShopDailyGoodsList; }
  const std::vector<int64_t>& GetMyBuyDailyGoodsList() const { return myBuyDailyGoodsList; }
  const std::string& GetTime() const { return checkTime; }
  bool HaveMyTodayDailyGoods() const { return !myShopDailyGoodsList.empty(); }
};

// The free and paid parts of one diamond spend, kept by the operation that made it.
struct DiamondSpend {
  int32_t free = 0;
  int32_t cost = 0;
};

class InventoryDB {
 public:
  int32_t Gold = 0;
  int32_t FreeDiamond = 0;
  int32_t CostDiamond = 0;
  int32_t ResetScroll = 0;
  std::vector<AccountRewardDB> AccountRewards;
  DailyRewardDB MyDailyReward;
  std::vector<RewardPackageDB> Rewards;
  // Overwritten by each UseDiamond call, even a refused one, so these fields describe only the
  // latest attempt. An operation that may be undone after another spend has to keep its own
  // DiamondSpend.
  int32_t useFreeDia = 0;  // split of the last spend; part of the stored row
  int32_t useCostDia = 0;

  void AddDiamond(int32_t diamond, bool isFree);
  // Takes from the one balance chosen by `isFree`, with no balance check and no change to the
  // recorded split.
  void RemoveDiamond(int32_t diamond, bool isFree);
  // Spends free diamonds before paid ones. Returns false and leaves the balances unchanged when
  // both together are too small; `spend` may be null and is zeroed on refusal.
  bool UseDiamond(int32_t diamond, DiamondSpend* spend = nullptr);
  void ReCallDiamond();                          // gives the last spend back (shared fields)
  // Leaves the shared split untouched and does not remember the call, so each spend must be given
  // back only once.
  void ReCallDiamond(const DiamondSpend& spend);  // gives exactly this spend back
  int32_t GetDiamond() const { return FreeDiamond + CostDiamond; }
  void AddCoin(int32_t coin) { Gold += coin; }
  // Subtracts without looking at the balance, whereas UseCoin refuses when there is too little
  // gold.
  void RemoveCoin(int32_t coin) { Gold -= coin; }
  bool UseCoin(int32_t coin);
  int32_t GetCoin() const { return Gold; }
  void AddAccountReward(int32_t level, int32_t myClass) { AccountRewards.push_back({level, myClass}); }
  bool IsLeftAccountReward() const { return !AccountRewards.empty(); }
  // Points at the oldest entry, or is null when there is none. Pass it to RemoveAccountReward
  // before anything else is added or erased, since either can invalidate it.
  const AccountRewardDB* GetAccountReward() const { return AccountRewards.empty() ? nullptr : &AccountRewards.front(); }
  bool RemoveAccountReward(const AccountRewardDB* reward);
  void AddRewardCore(int32_t coreCount, int32_t coreRewardMax);
  void AddPackage(RewardPackageDB rewardDB) { Rewards.push_back(std::move(rewardDB)); }
  // Null when no package has this id. The pointer can be handed to RemovePackage and becomes
  // invalid once Rewards grows or shrinks.
  RewardPackageDB* GetPackage(int64_t instanceID);
  void RemovePackage(const RewardPackageDB* rewardPackage);
  // Returns a copy that outlives removal of the package. An unknown id and a package without
  // elements both give an empty list.
  std::vector<RewardElementDB> GetRewards(int64_t instantId) const;
};

struct StatisticDB {
  // A new counter also needs an entry in kStatisticDB in the JSON source file, or it is neither
  // written nor read.
  int64_t GamePlayCount = 0, Win = 0, CoreWin = 0, RunnerWin = 0, RunnerCoreWin = 0, CardCollectionCount = 0,
          CardRunnerCollectionCount = 0, CharacterCollectionCount = 0, CharacterRunnerCollectionCount = 0,
          BreakThroughCount = 0, DefenceSuccessCount = 0, DefenseFailCount = 0, RunCount = 0, TreasureCount = 0,
          TrapCount = 0, CoreCount = 0, RaiseUpCount = 0, CreatureCardCount = 0, TrapCardCount = 0,
          TreasureCardCount = 0, CoreCardCount = 0, EventCardCount = 0, RunCardCount = 0, ToolCardCount = 0,
          FoodCardCount = 0, ElementCardCount = 0, UseCardCount = 0, PotionCardCount = 0;
};

class UserDB : public BaseBE {
 public:
  int64_t SelectCharacter = 0;
  LevelDB Level;
  ClassType MyClass = ClassType::Bronze;
  int32_t ArenaGrade = 0;
  InventoryDB Inventory;
  std::vector<CardDB> Cards;
  StatisticDB Statistic;
  ::CheckFlag CheckFlag;
  ::DailyCheck DailyCheck;
  ::DailyGoods DailyGoods;

  bool IsLevelAndClassMax() const;
  void AccountLevelUp() { ++Level.Level; }
  // True when the level is past MAX_LEVEL and a higher class remains. AccountClassUp does not test
  // the level itself, so ask this first.
  bool CheckClassUp() const;
  // Moves to the next class number and restarts at level 1, keeping Exp; does nothing at the top
  // class.
  void AccountClassUp();
  std::string ToString() const override;
};

namespace NetworkBE {

class CharacterDB : public BaseBE {
 public:
  int64_t CharacterId = 0;
  bool IsBuy = false;
  int32_t UsedSkillPoint = 0;
  int32_t SelectDeck = 0;
  int32_t Score = 0;
  LevelDB Level;
  std::vector<CharacterSkillDB> Skills;
  std::vector<CharacterDeckDB> Decks;

  std::string ToString() const override;
};

// Declared inside NetworkBE because nlohmann::json finds these functions by argument-dependent
// lookup, in the namespace of the record type.
void to_json(ordered_json& j, const CharacterDB& r);
void from_json(const ordered_json& j, CharacterDB& r);

}  // namespace NetworkBE

void to_json(ordered_json& j, const LevelDB& r);
void from_json(const ordered_json& j, LevelDB& r);
void to_json(ordered_json& j, const CardDB& r);
void from_json(const ordered_json& j, CardDB& r);
void to_json(ordered_json& j, const CharacterSkillDB& r);
void from_json(const ordered_json& j, CharacterSkillDB& r);
void to_json(ordered_json& j, const CharacterDeckDB& r);
void from_json(const ordered_json& j, CharacterDeckDB& r);
void to_json(ordered_json& j, const AccountRewardDB& r);
void from_json(const ordered_json& j, AccountRewardDB& r);
void to_json(ordered_json& j, const RewardElementDB& r);
void from_json(const ordered_json& j, RewardElementDB& r);
void to_json(ordered_json& j, const RewardPackageDB& r);
void from_json(const ordered_json& j, RewardPackageDB& r);
void to_json(ordered_json& j, const CheckFlag& r);
void from_json(const ordered_json& j, CheckFlag& r);
void to_json(ordered_json& j, const DailyRewardDB& r);
void from_json(const ordered_json& j, DailyRewardDB& r);
void to_json(ordered_json& j, const DailyCheck& r);
void from_json(const ordered_json& j, DailyCheck& r);
void to_json(ordered_json& j, const DailyGoods& r);
void from_json(const ordered_json& j, DailyGoods& r);
void to_json(ordered_json& j, const InventoryDB& r);
void from_json(const ordered_json& j, InventoryDB& r);
void to_json(ordered_json& j, const StatisticDB& r);
void from_json(const ordered_json& j, StatisticDB& r);
void to_json(ordered_json& j, const UserDB& r);
void from_json(const ordered_json& j, UserDB& r);

// Backend replies: the record, or nothing (logged) when the JSON does not fit it.
std::optional<UserDB> ParseUserDB(const ordered_json& j);
std::optional<NetworkBE::CharacterDB> ParseCharacterDB(const ordered_json& j);
