#pragma once
// The level tables (card experience, gold and reward per grade; character and account
// experience) and the queries that combine them with the player's level records. Every table
// is cumulative: T[L-1] is where level L begins, and the step of level L is T[L] - T[L-1].
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/data/backend_records.h"
#include "client/data/base_meta_data.h"
#include "client/data/records.h"

class AccountRecords;

struct LevelData {
  int64_t num = 0;
  std::string type;
  int32_t min = 0;
  int32_t max = 0;
  std::string exp;
  std::vector<int64_t> expList;  // filled at load from exp
};

class LevelMetaData : public BaseMetaData {
 public:
  LevelMetaData() { Init(); }
  void Init() override { levelDatas_.clear(); }
  void Clear() override { levelDatas_.clear(); }
  // Replaces the tables. A repeated type or an exp piece that is not a number fails the load
  // and keeps the previous tables.
  std::vector<LevelData> LoadChart(const nlohmann::json& chart);
  void Link(const AccountRecords* account) { account_ = account; }

  // The grade's table for a key pattern ("Card{0}Exp"...); a grade of None is corrected to
  // Common on the card itself (logged). A missing key gives an empty table (logged).
  const LevelData& GetLevelData(CardData& card, std::string_view keyPattern) const;
  const LevelData& GetTable(std::string_view key) const;

  LevelDB GetThisCardLevelDB(const CardData& card) const;
  LevelDB GetThisCardLevelDB(int64_t cardID) const;
  bool IsCardMaxLevel(CardData& card) const;
  bool IsCardMaxLevel(const LevelDB& levelDB, CardData& card) const;
  int64_t GetCardCurExp(CardData& card) const;
  int64_t GetCardNeedExp(CardData& card) const;
  bool CanLevelUp(CardData& card) const { return GetCardCurExp(card) >= GetCardNeedExp(card); }
  int64_t GetCardMaxExp(CardData& card) const;
  int64_t GetCardExpMaxOver(CardData& card) const;
  int32_t GetNeedLevelUpGold(CardData& card) const;
  int32_t GetLevelUpReward(CardData& card) const;

  const LevelDB& GetCharacterLevelDB(const NetworkBE::CharacterDB& character) const { return character.Level; }
  const LevelData& GetCharacterLevelData() const;
  bool IsCharacterMaxLevel(const NetworkBE::CharacterDB& character) const;
  int64_t GetCharacterCurExp(const NetworkBE::CharacterDB& character) const;
  int64_t GetCharcaterNeedExp(const NetworkBE::CharacterDB& character) const;
  bool CanCharacterLevelUp(const NetworkBE::CharacterDB& character) const {
    return GetCharacterCurExp(character) >= GetCharcaterNeedExp(character);
  }

  LevelDB GetAccountLevelDB() const;
  const LevelData& GetAccountLevelData() const;
  bool IsAccountMaxLevel() const;
  int64_t GetAccountNeedExp(ClassType myClass) const;
  int64_t GetAccountCurExp(ClassType myClass) const;
  bool CanAccountLevelUp() const;

  // The four table rules. Levels outside a table give 0 or the total (logged), never an index
  // past the table.
  static int64_t GetPureValue(const LevelData& table, int level);
  static int64_t GetCurPureValue(const LevelData& table, const LevelDB& levelDB);
  static int64_t GetAccountNextLevelPureValue(const LevelData& table, int level);
  static int64_t GetAccountCurLevelPureValue(const LevelData& table, int level, int64_t total);

 private:
  std::unordered_map<std::string, LevelData> levelDatas_;
  const AccountRecords* account_ = nullptr;
};

struct RewardCheckData {
  int64_t num = 0;
  RewardType rewardType = RewardType::None;
  ClassType classType = ClassType::None;
  int32_t minLevel = 0;
  int32_t maxLevel = 0;
  std::string rewardName;
};

class RewardCheckMetaData : public BaseMetaData {
 public:
  void Clear() override { rewards_.clear(); }
  std::vector<RewardCheckData> LoadChart(const nlohmann::json& chart);

  const RewardCheckData* GetMyDailyReward(int level, ClassType myClass) const;
  const RewardCheckData* GetMyCoreReward(int level, ClassType myClass) const;
  const RewardCheckData* GetMyDailyGoodsReward(int level, ClassType myClass, RewardType kind) const;
  const RewardCheckData* GetMyVictoryReward(int characterLevel) const;
  const RewardCheckData* GetRewardCheckData(int64_t id) const;

 private:
  const RewardCheckData* Select(RewardType kind, int level, ClassType myClass, bool anyClass) const;
  std::vector<RewardCheckData> rewards_;
};
