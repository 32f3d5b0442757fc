/*
 * Loads the level and reward charts and answers questions about levels, experience, costs and
 * rewards for cards, characters and the account. Level tables hold running totals, so the cost of
 * one level is the difference between neighbouring entries, and progress is the total minus the
 * entry below. The public getters pick a table by key, take the level from the account or the
 * argument, and leave the arithmetic to the static helpers at the end. A missing table, card or
 * account gives empty or default data instead of an exception. LoadChart must run first, and
 * references or pointers into the tables must not be kept across a reload.
 */
#include "client/data/level_meta_data.h"

#include <algorithm>

#include "client/data/account_records.h"
#include "client/data/chart_row.h"
#include "client/data/const.h"
#include "client/data/debugb.h"

namespace {

const ChartSchema<LevelData>& LevelSchema() {
  // expList is not a column; LoadChart fills it from the text in exp.
  static const ChartSchema<LevelData> schema = {Column<&LevelData::num>("num"), Column<&LevelData::type>("type"),
                                                Column<&LevelData::min>("min"), Column<&LevelData::max>("max"),
                                                Column<&LevelData::exp>("exp")};
  return schema;
}

const ChartSchema<RewardCheckData>& RewardSchema() {
  static const ChartSchema<RewardCheckData> schema = {
      Column<&RewardCheckData::num>("num"),           Column<&RewardCheckData::rewardType>("rewardType"),
      Column<&RewardCheckData::classType>("classType"), Column<&RewardCheckData::minLevel>("minLevel"),
      Column<&RewardCheckData::maxLevel>("maxLevel"), Column<&RewardCheckData::rewardName>("rewardName")};
  return schema;
}

// One shared object, so that GetTable can return a reference even when nothing was found.
const LevelData& EmptyTable() {
  static const LevelData empty;
  return empty;
}

std::string Fill(std::string_view pattern, std::string_view value) {
  std::string out(pattern);
  // Only the first "{0}" is replaced, and a pattern without one comes back unchanged: "x{0}" with
  // Rare gives "xRare".
  auto pos = out.find("{0}");
  if (pos != std::string::npos) out.replace(pos, 3, value);
  return out;
}

int64_t Last(const LevelData& t) { return t.expList.empty() ? 0 : t.expList.back(); }

// The step past the end of an account table; a table of fewer than two entries has none.
int64_t LastStep(const LevelData& t) {
  size_t n = t.expList.size();
  if (n < 2) {
    Debugb::Warn("[Err] Level table " + t.type + " has no last step");
    return 0;
  }
  // For the totals 100, 250, 450 this is 200.
  return t.expList[n - 1] - t.expList[n - 2];
}

}  // namespace

std::vector<LevelData> LevelMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, LevelSchema(), "LevelMetaCSV");
  // Tables are built in a local map and moved in at the end, so a chart that throws halfway leaves
  // the previous tables in use.
  std::unordered_map<std::string, LevelData> tables;
  for (auto& row : rows) {
    row.expList.clear();
    if (!row.exp.empty()) {
      try {
        row.expList = ParseIdList(row.exp);
      } catch (const std::invalid_argument& e) {
        throw ChartError("[ERR] LoadChart : LevelMetaCSV " + row.type + ": " + e.what());
      }
    }
    // A second row with the same type would make the lookup ambiguous, so the whole chart is
    // refused.
    if (!tables.emplace(row.type, row).second) throw ChartError("[ERR] LoadChart : LevelMetaCSV duplicate type " + row.type);
  }
  levelDatas_ = std::move(tables);
  return rows;
}

const LevelData& LevelMetaData::GetTable(std::string_view key) const {
  auto it = levelDatas_.find(std::string(key));
  if (it == levelDatas_.end()) {
    Debugb::Warn("[Err] Level table not found : " + std::string(key));
    return EmptyTable();
  }
  return it->second;
}

// Changes the caller's card: a grade of None becomes Common and stays so, which means the error is
// logged once per card object. The grade's name then completes the table key.
const LevelData& LevelMetaData::GetLevelData(CardData& card, std::string_view keyPattern) const {
  if (card.grade == GradeType::None) {
    card.grade = GradeType::Common;
    Debugb::Error("[ERR] Card Sheet Grade Error : " + card.desc);
  }
  return GetTable(Fill(keyPattern, EnumName(card.grade)));
}

LevelDB LevelMetaData::GetThisCardLevelDB(int64_t cardID) const {
  // A missing account and a card that is not owned are treated alike: both give a default LevelDB,
  // so callers cannot tell them apart from the result.
  const CardDB* owned = account_ ? account_->GetMyCardDB(cardID) : nullptr;
  if (!owned) {
    Debugb::Warn("[Err] card not owned : " + std::to_string(cardID));
    return LevelDB{};
  }
  return owned->Level;
}

LevelDB LevelMetaData::GetThisCardLevelDB(const CardData& card) const { return GetThisCardLevelDB(card.num); }

bool LevelMetaData::IsCardMaxLevel(const LevelDB& levelDB, CardData& card) const {
  return levelDB.Level >= GetLevelData(card, Const::LEVEL_EXP).max;
}

bool LevelMetaData::IsCardMaxLevel(CardData& card) const { return IsCardMaxLevel(GetThisCardLevelDB(card), card); }

int64_t LevelMetaData::GetCardCurExp(CardData& card) const {
  return GetCurPureValue(GetLevelData(card, Const::LEVEL_EXP), GetThisCardLevelDB(card));
}

int64_t LevelMetaData::GetCardNeedExp(CardData& card) const {
  LevelDB level = GetThisCardLevelDB(card);
  // Stops here at the maximum, where there may be no next entry to subtract from.
  if (IsCardMaxLevel(level, card)) return 0;
  return GetPureValue(GetLevelData(card, Const::LEVEL_EXP), level.Level);
}

int64_t LevelMetaData::GetCardMaxExp(CardData& card) const { return Last(GetLevelData(card, Const::LEVEL_EXP)); }

int64_t LevelMetaData::GetCardExpMaxOver(CardData& card) const {
  // Compares the card's total experience with the last running total; only the surplus counts,
  // never a negative number.
  int64_t over = GetThisCardLevelDB(card).Exp - GetCardMaxExp(card);
  return over > 0 ? over : 0;
}

int32_t LevelMetaData::GetNeedLevelUpGold(CardData& card) const {
  int64_t v = GetPureValue(GetLevelData(card, Const::LEVEL_GOLD), GetThisCardLevelDB(card).Level);
  // Clamped before narrowing, so a huge chart value saturates instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t LevelMetaData::GetLevelUpReward(CardData& card) const {
  // Looks one entry earlier than the gold cost: at level 1 the cost is the second entry minus the
  // first, and the reward is the first entry. Level 0 gives index -1, which logs a warning and
  // yields 0.
  int64_t v = GetPureValue(GetLevelData(card, Const::LEVEL_REWARD), GetThisCardLevelDB(card).Level - 1);
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

const LevelData& LevelMetaData::GetCharacterLevelData() const { return GetTable(Const::CHARACTER_EXP); }

bool LevelMetaData::IsCharacterMaxLevel(const NetworkBE::CharacterDB& character) const {
  return character.Level.Level >= GetCharacterLevelData().max;
}

int64_t LevelMetaData::GetCharacterCurExp(const NetworkBE::CharacterDB& character) const {
  return GetCurPureValue(GetCharacterLevelData(), character.Level);
}

int64_t LevelMetaData::GetCharcaterNeedExp(const NetworkBE::CharacterDB& character) const {
  // Has no check for the maximum level, unlike the card version; a level past the list gives 0
  // with a warning.
  return GetPureValue(GetCharacterLevelData(), character.Level.Level);
}

LevelDB LevelMetaData::GetAccountLevelDB() const { return account_ ? account_->User().Level : LevelDB{}; }

const LevelData& LevelMetaData::GetAccountLevelData() const { return GetTable(Const::ACCOUNT_EXP); }

bool LevelMetaData::IsAccountMaxLevel() const { return GetAccountLevelDB().Level >= GetAccountLevelData().max; }

int64_t LevelMetaData::GetAccountNeedExp(ClassType myClass) const {
  // Only Bronze uses the account's real level. Other classes ask at MAX_LEVEL, so their need does
  // not change with the level.
  int level = myClass == ClassType::Bronze ? GetAccountLevelDB().Level : Const::MAX_LEVEL;
  return GetAccountNextLevelPureValue(GetAccountLevelData(), level);
}

int64_t LevelMetaData::GetAccountCurExp(ClassType myClass) const {
  LevelDB db = GetAccountLevelDB();
  // Turns class and level into one continuous level: class number 1 adds nothing, and class number
  // 2 adds one MAX_LEVEL.
  int level = db.Level + (static_cast<int>(myClass) - 1) * Const::MAX_LEVEL;
  return GetAccountCurLevelPureValue(GetAccountLevelData(), level, db.Exp);
}

bool LevelMetaData::CanAccountLevelUp() const {
  if (!account_) return false;
  ClassType myClass = account_->User().MyClass;
  int64_t need = GetAccountNeedExp(myClass);
  // A need of 0 means there is no usable table or step; without the first test, 0 >= 0 would allow
  // a level-up.
  return need > 0 && GetAccountCurExp(myClass) >= need;
}

// Returns the step at an index of the running totals. With 100, 250, 450, level 0 gives 100 and
// level 1 gives 250 - 100 = 150.
int64_t LevelMetaData::GetPureValue(const LevelData& table, int level) {
  const auto& t = table.expList;
  int n = static_cast<int>(t.size());
  if (n == 0) return 0;
  if (level < 0 || level >= n) {
    Debugb::Warn("[Err] Level Index Error. || MaxLevel > ExpList.Count");
    return 0;
  }
  if (level == 0) return t[0];
  return t[static_cast<size_t>(level)] - t[static_cast<size_t>(level - 1)];
}

int64_t LevelMetaData::GetCurPureValue(const LevelData& table, const LevelDB& levelDB) {
  const auto& t = table.expList;
  int n = static_cast<int>(t.size());
  int64_t total = levelDB.Exp;
  int64_t value = total;
  // Level 1 starts at the first entry, hence the index of level - 1: with 100, 250, 450 and a
  // total of 180, progress is 80. Level 0 keeps the whole total, and so does a level past the
  // table, with a warning.
  if (levelDB.Level >= 1 && levelDB.Level - 1 < n) {
    value = total - t[static_cast<size_t>(levelDB.Level - 1)];
  } else if (levelDB.Level >= 1) {
    Debugb::Warn("[Err] Level Index Error. || level past table " + table.type);
  }
  return value < 0 ? 0 : value;
}

int64_t LevelMetaData::GetAccountNextLevelPureValue(const LevelData& table, int level) {
  int n = static_cast<int>(table.expList.size());
  if (n == 0) return 0;
  if (level < n) return GetPureValue(table, level);
  // Past the end, each further level costs as much as the last listed step.
  return LastStep(table);
}

int64_t LevelMetaData::GetAccountCurLevelPureValue(const LevelData& table, int level, int64_t total) {
  const auto& t = table.expList;
  int n = static_cast<int>(t.size());
  if (level <= 0) return total < 0 ? 0 : total;
  if (level > 9998) {
    Debugb::Warn("[Err] Account level out of range : " + std::to_string(level));
    return total < 0 ? 0 : total;
  }
  int64_t value;
  if (n == 0) {
    value = total;
  } else if (level < n) {
    value = total - t[static_cast<size_t>(level - 1)];
  } else {
    // Extends the table with its last step. With 100, 250, 450, level 5 starts at 450 + 200 * 2 =
    // 850, so a total of 900 leaves 50. At level 3 the extension is zero and the start is 450.
    value = total - (t[static_cast<size_t>(n - 1)] + LastStep(table) * (level - n));
  }
  return value < 0 ? 0 : value;
}

std::vector<RewardCheckData> RewardCheckMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, RewardSchema(), "RewardCheckMetaCSV");
  // Replaced only after the conversion succeeded. Select returns pointers into this vector, so
  // they must be fetched again after a reload.
  rewards_ = rows;
  return rows;
}

// The first matching row in chart order wins, so where level ranges overlap the order of the rows
// decides. No match logs a warning and returns null, which callers must check.
const RewardCheckData* RewardCheckMetaData::Select(RewardType kind, int level, ClassType myClass, bool anyClass) const {
  for (const auto& row : rewards_) {
    if (row.rewardType != kind) continue;
    // A row of class None applies to every class, as does asking with class None.
    if (!anyClass && myClass != ClassType::None && row.classType != ClassType::None && row.classType != myClass) continue;
    // Both bounds are inclusive.
    if (row.minLevel <= level && level <= row.maxLevel) return &row;
  }
  Debugb::Warn("[Reward] no reward row : " + std::string(EnumName(kind)) + " level " + std::to_string(level));
  return nullptr;
}

const RewardCheckData* RewardCheckMetaData::GetMyDailyReward(int level, ClassType myClass) const {
  return Select(RewardType::Daily, level, myClass, false);
}
const RewardCheckData* RewardCheckMetaData::GetMyCoreReward(int level, ClassType myClass) const {
  return Select(RewardType::Core, level, myClass, false);
}
const RewardCheckData* RewardCheckMetaData::GetMyDailyGoodsReward(int level, ClassType myClass, RewardType kind) const {
  return Select(kind, level, myClass, false);
}
const RewardCheckData* RewardCheckMetaData::GetMyVictoryReward(int characterLevel) const {
  // Passes anyClass as true, so a row counts whatever its class and only the character's level
  // selects it.
  return Select(RewardType::Victory, characterLevel, ClassType::None, true);
}
// Searches by row number and returns null without a warning when there is none.
const RewardCheckData* RewardCheckMetaData::GetRewardCheckData(int64_t id) const {
  for (const auto& row : rewards_) {
    if (row.num == id) return &row;
  }
  return nullptr;
}
