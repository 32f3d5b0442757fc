// The JSON form of the backend records: explicit members in declared order, checked reads.
#include "client/data/backend_records.h"

#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/data/debugb.h"
#include "client/data/json_checked.h"

namespace {

// One member of a record: its key and where it lives. Each record has one list of these, in
// declared order, read by both directions.
template <class R, class T>
struct Field {
  // The JSON key. It is matched exactly, so renaming it makes rows stored under the old key fall
  // back to the default.
  const char* name;
  // Pointer to member, so one list can serve any instance of the record: `r.*member` is the value
  // to write or the place to read into.
  T R::*member;
};

// Tells lists of integers, which Opt reads with ReadIntList, from other types. vector<bool> is
// excluded because its flags have a branch of their own.
template <class T>
struct IsIdList : std::false_type {};
template <class T>
struct IsIdList<std::vector<T>> : std::bool_constant<std::is_integral_v<T> && !std::is_same_v<T, bool>> {};

// Writes a member; enumerations as their numbers.
template <class T>
void Put(ordered_json& j, const char* name, const T& value) {
  // Chosen at compile time. Nested records and vectors take the other branch, where the assignment
  // calls their own to_json.
  if constexpr (std::is_enum_v<T>) {
    j[name] = static_cast<int32_t>(value);
  } else {
    j[name] = value;
  }
}

// Reads a member when present; an absent member keeps the record's default.
template <class T>
void Opt(const ordered_json& j, const char* name, T& out) {
  if (!j.contains(name)) return;
  using namespace json_checked;
  // bool must be tested before the integral branch, since std::is_integral_v<bool> is also true
  // and a flag would otherwise be read as a number.
  if constexpr (std::is_same_v<T, bool>) {
    out = ReadBool(j, name);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = ReadText(j, name);
  } else if constexpr (std::is_enum_v<T>) {
    out = ReadEnum<T>(j, name);
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInt<T>(j, name);
  } else if constexpr (std::is_floating_point_v<T>) {
    // Accepts whole numbers as well as fractions; text and null are refused.
    if (!j.at(name).is_number()) throw std::out_of_range(std::string(name) + ": not a number");
    out = j.at(name).template get<T>();
  } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
    const auto& flags = j.at(name);
    if (!flags.is_array()) throw std::out_of_range(std::string(name) + ": not a list");
    // The list starts with the record's default flags, so it is emptied first; without this the
    // stored flags would be appended after the defaults.
    out.clear();
    for (const auto& f : flags) {
      // Each element has to be a real JSON boolean; a 0 or 1 refuses the whole record.
      if (!f.is_boolean()) throw std::out_of_range(std::string(name) + ": not a boolean");
      out.push_back(f.template get<bool>());
    }
  } else if constexpr (IsIdList<T>::value) {
    out = ReadIntList<typename T::value_type>(j, name);
  } else {
    const auto& v = j.at(name);
    // What is left is a nested record or a list of records. Plain text, numbers and booleans are
    // refused here; an object in place of a list, or the reverse, is refused by the conversion
    // below.
    if (!v.is_object() && !(v.is_array() || v.is_null())) throw std::out_of_range(std::string(name) + ": wrong form");
    // An explicit null counts as absent and keeps the default.
    if (v.is_null()) return;
    // Runs the member type's own from_json, so the same checks apply at every depth and a failure
    // deep inside refuses the outer record too.
    out = v.template get<T>();
  }
}

// Replaces whatever `j` held with an object built from the field list.
template <class R, class... T>
void WriteRecord(ordered_json& j, const R& r, const std::tuple<Field<R, T>...>& fields) {
  j = ordered_json::object();
  // The comma fold runs left to right and ordered_json keeps insertion order, so the keys come out
  // in list order: a LevelDB of level 3 with 40 exp becomes {"Level":3,"Exp":40}.
  std::apply([&](const auto&... f) { (Put(j, f.name, r.*f.member), ...); }, fields);
}

// Reads into a fresh record, so a refused row leaves the target as it was.
template <class R, class... T>
void ReadRecord(const ordered_json& j, R& r, const char* record, const std::tuple<Field<R, T>...>& fields) {
  // Needed because `contains` is false on anything but an object: without it, a number or a list
  // would pass as a record made of defaults.
  if (!j.is_object()) throw std::out_of_range(std::string(record) + ": not an object");
  // Absent keys therefore end up with the type's default, not with the value `r` held before. Keys
  // that are not in the field list are ignored.
  R read;
  std::apply([&](const auto&... f) { (Opt(j, f.name, read.*f.member), ...); }, fields);
  // Reached only when every member was read; any exception above skips it.
  r = std::move(read);
}

// Deduces the record and member types from the pointer, so the lists below need not spell them
// out.
template <class R, class T>
constexpr Field<R, T> F(const char* name, T R::*member) {
  return {name, member};
}

// ShopData belongs to this set because DailyGoods stores a list of them inside the user row.
const auto kShopData = std::tuple{
    F("used", &ShopData::used),         F("num", &ShopData::num),
    F("name", &ShopData::name),         F("itemCategory", &ShopData::itemCategory),
    F("itemType", &ShopData::itemType), F("price", &ShopData::price),
    F("saleRate", &ShopData::saleRate), F("bonusRate", &ShopData::bonusRate),
    F("sortWeight", &ShopData::sortWeight), F("priceType", &ShopData::priceType),
    F("amount", &ShopData::amount),     F("chanceName", &ShopData::chanceName),
    F("spriteName", &ShopData::spriteName), F("desc", &ShopData::desc),
    F("instanceID", &ShopData::instanceID)};

// Nested in cards, skills, the user and the character, so a change of these keys affects both
// kinds of row.
const auto kLevelDB = std::tuple{F("Level", &LevelDB::Level), F("Exp", &LevelDB::Exp)};

// Level is a record here, which gives a nested object:
// {"CardId":7,"Level":{"Level":1,"Exp":0},"UseCount":0}.
const auto kCardDB = std::tuple{F("CardId", &CardDB::CardId), F("Level", &CardDB::Level),
                                F("UseCount", &CardDB::UseCount)};

const auto kCharacterSkillDB = std::tuple{F("MetaId", &CharacterSkillDB::MetaId), F("Level", &CharacterSkillDB::Level)};

// Cards holds bare ids and goes through the integer-list branch of Opt, not through a record's
// from_json.
const auto kCharacterDeckDB = std::tuple{F("Index", &CharacterDeckDB::Index), F("Owner", &CharacterDeckDB::Owner),
                                         F("Cards", &CharacterDeckDB::Cards)};

const auto kAccountRewardDB = std::tuple{F("GetRewardLevel", &AccountRewardDB::GetRewardLevel),
                                         F("GetRewardClass", &AccountRewardDB::GetRewardClass)};

// The lower-case "rewards" is a text member of the element, distinct from the "Rewards" list of
// the package below; keys are case-sensitive.
const auto kRewardElementDB = std::tuple{F("RewardId", &RewardElementDB::RewardId),
                                         F("RewardType", &RewardElementDB::RewardType),
                                         F("Amount", &RewardElementDB::Amount), F("rewards", &RewardElementDB::rewards)};

const auto kRewardPackageDB = std::tuple{
    F("InstantId", &RewardPackageDB::InstantId), F("RewardId", &RewardPackageDB::RewardId),
    F("Type", &RewardPackageDB::Type),           F("OpenDate", &RewardPackageDB::OpenDate),
    F("IsNew", &RewardPackageDB::IsNew),         F("ReceiveThemaType", &RewardPackageDB::ReceiveThemaType),
    F("Rewards", &RewardPackageDB::Rewards)};

const auto kCheckFlag = std::tuple{F("TutorialRunner", &CheckFlag::TutorialRunner),
                                   F("TutorialDemon", &CheckFlag::TutorialDemon), F("Opening", &CheckFlag::Opening),
                                   F("DeckTuto", &CheckFlag::DeckTuto), F("HomeTuto", &CheckFlag::HomeTuto)};

// The three time members are read as text; their format is not checked here.
const auto kDailyRewardDB = std::tuple{F("MyConnectionTime", &DailyRewardDB::MyConnectionTime),
                                       F("MyGetCoreCount", &DailyRewardDB::MyGetCoreCount),
                                       F("UseCoreCount", &DailyRewardDB::UseCoreCount),
                                       F("MyDailyRewardCount", &DailyRewardDB::MyDailyRewardCount),
                                       F("MyDailyRewardTime", &DailyRewardDB::MyDailyRewardTime),
                                       F("NextDailyRewardTime", &DailyRewardDB::NextDailyRewardTime)};

// The flag list and the count are read independently and not compared; DailyCheck::Receive checks
// the count against the list before using it.
const auto kDailyCheck = std::tuple{F("checkTime", &DailyCheck::checkTime),
                                    F("DailyCheckRewardReceive", &DailyCheck::DailyCheckRewardReceive),
                                    F("DailyCheckCurCount", &DailyCheck::DailyCheckCurCount),
                                    F("DailyCheckSeason", &DailyCheck::DailyCheckSeason)};

const auto kDailyGoods = std::tuple{F("checkTime", &DailyGoods::checkTime),
                                    F("myShopDailyGoodsList", &DailyGoods::myShopDailyGoodsList),
                                    F("myBuyDailyGoodsList", &DailyGoods::myBuyDailyGoodsList)};

// The split of the last spend is stored with the balances, so it comes back with the row and
// ReCallDiamond() without arguments can still use it after a reload.
const auto kInventoryDB = std::tuple{
    F("Gold", &InventoryDB::Gold),           F("FreeDiamond", &InventoryDB::FreeDiamond),
    F("CostDiamond", &InventoryDB::CostDiamond), F("ResetScroll", &InventoryDB::ResetScroll),
    F("AccountRewards", &InventoryDB::AccountRewards), F("MyDailyReward", &InventoryDB::MyDailyReward),
    F("Rewards", &InventoryDB::Rewards),     F("useFreeDia", &InventoryDB::useFreeDia),
    F("useCostDia", &InventoryDB::useCostDia)};

using S = StatisticDB;
// Keys repeat the member spelling exactly, including "Defence" in one and "Defense" in the other;
// making them uniform would lose the stored counts.
const auto kStatisticDB = std::tuple{
    F("GamePlayCount", &S::GamePlayCount), F("Win", &S::Win), F("CoreWin", &S::CoreWin),
    F("RunnerWin", &S::RunnerWin), F("RunnerCoreWin", &S::RunnerCoreWin),
    F("CardCollectionCount", &S::CardCollectionCount), F("CardRunnerCollectionCount", &S::CardRunnerCollectionCount),
    F("CharacterCollectionCount", &S::CharacterCollectionCount),
    F("CharacterRunnerCollectionCount", &S::CharacterRunnerCollectionCount),
    F("BreakThroughCount", &S::BreakThroughCount), F("DefenceSuccessCount", &S::DefenceSuccessCount),
    F("DefenseFailCount", &S::DefenseFailCount), F("RunCount", &S::RunCount), F("TreasureCount", &S::TreasureCount),
    F("TrapCount", &S::TrapCount), F("CoreCount", &S::CoreCount), F("RaiseUpCount", &S::RaiseUpCount),
    F("CreatureCardCount", &S::CreatureCardCount), F("TrapCardCount", &S::TrapCardCount),
    F("TreasureCardCount", &S::TreasureCardCount), F("CoreCardCount", &S::CoreCardCount),
    F("EventCardCount", &S::EventCardCount), F("RunCardCount", &S::RunCardCount),
    F("ToolCardCount", &S::ToolCardCount), F("FoodCardCount", &S::FoodCardCount),
    F("ElementCardCount", &S::ElementCardCount), F("UseCardCount", &S::UseCardCount),
    F("PotionCardCount", &S::PotionCardCount)};

// The top of the user row. Each nested member is handled by its own list above, so a new member
// of, say, InventoryDB is added there and not here.
const auto kUserDB = std::tuple{
    F("SelectCharacter", &UserDB::SelectCharacter), F("Level", &UserDB::Level),
    F("MyClass", &UserDB::MyClass),                 F("ArenaGrade", &UserDB::ArenaGrade),
    F("Inventory", &UserDB::Inventory),             F("Cards", &UserDB::Cards),
    F("Statistic", &UserDB::Statistic),             F("CheckFlag", &UserDB::CheckFlag),
    F("DailyCheck", &UserDB::DailyCheck),           F("DailyGoods", &UserDB::DailyGoods)};

using C = NetworkBE::CharacterDB;
// Skills and Decks are lists of records, each element converted by its own from_json.
const auto kCharacterDB = std::tuple{F("CharacterId", &C::CharacterId), F("IsBuy", &C::IsBuy),
                                     F("UsedSkillPoint", &C::UsedSkillPoint), F("SelectDeck", &C::SelectDeck),
                                     F("Score", &C::Score), F("Level", &C::Level), F("Skills", &C::Skills),
                                     F("Decks", &C::Decks)};

}  // namespace

// Defines both directions from one list, so they cannot drift apart. `#Record` turns the type name
// into text for the "not an object" message.
#define RECORD_JSON(Record, fields)                                                                  \
  void to_json(ordered_json& j, const Record& r) { WriteRecord(j, r, fields); }                      \
  void from_json(const ordered_json& j, Record& r) { ReadRecord(j, r, #Record, fields); }

// These pairs are what make `ordered_json(record)` and `j.get<Record>()` work, also for records
// inside vectors.
RECORD_JSON(ShopData, kShopData)
RECORD_JSON(LevelDB, kLevelDB)
RECORD_JSON(CardDB, kCardDB)
RECORD_JSON(CharacterSkillDB, kCharacterSkillDB)
RECORD_JSON(CharacterDeckDB, kCharacterDeckDB)
RECORD_JSON(AccountRewardDB, kAccountRewardDB)
RECORD_JSON(RewardElementDB, kRewardElementDB)
RECORD_JSON(RewardPackageDB, kRewardPackageDB)
RECORD_JSON(CheckFlag, kCheckFlag)
RECORD_JSON(DailyRewardDB, kDailyRewardDB)
RECORD_JSON(DailyCheck, kDailyCheck)
RECORD_JSON(DailyGoods, kDailyGoods)
RECORD_JSON(InventoryDB, kInventoryDB)
RECORD_JSON(StatisticDB, kStatisticDB)
RECORD_JSON(UserDB, kUserDB)

namespace NetworkBE {

// Expanded inside the namespace so that the functions sit beside their type, where
// argument-dependent lookup finds them.
RECORD_JSON(CharacterDB, kCharacterDB)

std::string CharacterDB::ToString() const { return ordered_json(*this).dump(); }

}  // namespace NetworkBE

#undef RECORD_JSON

// All or nothing: one member of the wrong type or range gives an empty result, never a partly
// filled record.
std::optional<UserDB> ParseUserDB(const ordered_json& j) {
  try {
    return j.get<UserDB>();
  } catch (const std::exception& e) {
    Debugb::Error(std::string("[net] UserInfo row refused: ") + e.what());
    return std::nullopt;
  }
}

// Judges one row by itself, with the same all-or-nothing rule as ParseUserDB; the caller has to
// test the optional before using it.
std::optional<NetworkBE::CharacterDB> ParseCharacterDB(const ordered_json& j) {
  try {
    return j.get<NetworkBE::CharacterDB>();
  } catch (const std::exception& e) {
    Debugb::Error(std::string("[net] CharacterInfo row refused: ") + e.what());
    return std::nullopt;
  }
}
