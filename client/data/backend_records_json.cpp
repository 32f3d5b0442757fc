// The JSON form of the backend records: explicit members in declared order, checked reads.
#include "client/data/backend_records.h"

#include "client/rules/json_checked.h"
#include "platform/log/log.h"

namespace {

// Reads a member when present; an absent member keeps the record's default.
template <class T>
void Opt(const ordered_json& j, const char* name, T& out) {
  if (!j.contains(name)) return;
  using namespace json_checked;
  if constexpr (std::is_same_v<T, bool>) {
    out = ReadBool(j, name);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = ReadText(j, name);
  } else if constexpr (std::is_enum_v<T>) {
    out = ReadEnum<T>(j, name);
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInt<T>(j, name);
  } else {
    const auto& v = j.at(name);
    if (!v.is_object() && !(v.is_array() || v.is_null())) throw std::out_of_range(std::string(name) + ": wrong form");
    if (v.is_null()) return;
    out = v.template get<T>();
  }
}

template <class E>
int32_t N(E e) {
  return static_cast<int32_t>(e);
}

void RequireObject(const ordered_json& j, const char* record) {
  if (!j.is_object()) throw std::out_of_range(std::string(record) + ": not an object");
}

}  // namespace

void to_json(ordered_json& j, const ShopData& s) {
  j = ordered_json{{"used", N(s.used)},           {"num", s.num},
                   {"name", s.name},              {"itemCategory", N(s.itemCategory)},
                   {"itemType", N(s.itemType)},   {"price", s.price},
                   {"saleRate", s.saleRate},          {"bonusRate", s.bonusRate},
                   {"sortWeight", s.sortWeight},          {"priceType", N(s.priceType)},
                   {"amount", s.amount},          {"chanceName", s.chanceName},
                   {"spriteName", s.spriteName},  {"desc", s.desc},
                   {"instanceID", s.instanceID}};
}

void from_json(const ordered_json& j, ShopData& s) {
  RequireObject(j, "ShopData");
  ShopData r;
  Opt(j, "used", r.used);
  Opt(j, "num", r.num);
  Opt(j, "name", r.name);
  Opt(j, "itemCategory", r.itemCategory);
  Opt(j, "itemType", r.itemType);
  Opt(j, "price", r.price);
  for (auto [name, field] : {std::pair{"saleRate", &r.saleRate}, std::pair{"bonusRate", &r.bonusRate}, std::pair{"sortWeight", &r.sortWeight}}) {
    if (!j.contains(name)) continue;
    if (!j.at(name).is_number()) throw std::out_of_range(std::string(name) + ": not a number");
    *field = j.at(name).get<float>();
  }
  Opt(j, "priceType", r.priceType);
  Opt(j, "amount", r.amount);
  Opt(j, "chanceName", r.chanceName);
  Opt(j, "spriteName", r.spriteName);
  Opt(j, "desc", r.desc);
  Opt(j, "instanceID", r.instanceID);
  s = std::move(r);
}

void to_json(ordered_json& j, const LevelDB& r) { j = ordered_json{{"Level", r.Level}, {"Exp", r.Exp}}; }
void from_json(const ordered_json& j, LevelDB& r) {
  RequireObject(j, "LevelDB");
  Opt(j, "Level", r.Level);
  Opt(j, "Exp", r.Exp);
}

void to_json(ordered_json& j, const CardDB& r) {
  j = ordered_json{{"CardId", r.CardId}, {"Level", r.Level}, {"UseCount", r.UseCount}};
}
void from_json(const ordered_json& j, CardDB& r) {
  RequireObject(j, "CardDB");
  Opt(j, "CardId", r.CardId);
  Opt(j, "Level", r.Level);
  Opt(j, "UseCount", r.UseCount);
}

void to_json(ordered_json& j, const CharacterSkillDB& r) { j = ordered_json{{"MetaId", r.MetaId}, {"Level", r.Level}}; }
void from_json(const ordered_json& j, CharacterSkillDB& r) {
  RequireObject(j, "CharacterSkillDB");
  Opt(j, "MetaId", r.MetaId);
  Opt(j, "Level", r.Level);
}

void to_json(ordered_json& j, const CharacterDeckDB& r) {
  j = ordered_json{{"Index", r.Index}, {"Owner", r.Owner}, {"Cards", r.Cards}};
}
void from_json(const ordered_json& j, CharacterDeckDB& r) {
  RequireObject(j, "CharacterDeckDB");
  Opt(j, "Index", r.Index);
  Opt(j, "Owner", r.Owner);
  if (j.contains("Cards")) r.Cards = json_checked::ReadIntList<int64_t>(j, "Cards");
}

void to_json(ordered_json& j, const AccountRewardDB& r) {
  j = ordered_json{{"GetRewardLevel", r.GetRewardLevel}, {"GetRewardClass", r.GetRewardClass}};
}
void from_json(const ordered_json& j, AccountRewardDB& r) {
  RequireObject(j, "AccountRewardDB");
  Opt(j, "GetRewardLevel", r.GetRewardLevel);
  Opt(j, "GetRewardClass", r.GetRewardClass);
}

void to_json(ordered_json& j, const RewardElementDB& r) {
  j = ordered_json{{"RewardId", r.RewardId}, {"RewardType", N(r.RewardType)}, {"Amount", r.Amount}, {"rewards", r.rewards}};
}
void from_json(const ordered_json& j, RewardElementDB& r) {
  RequireObject(j, "RewardElementDB");
  Opt(j, "RewardId", r.RewardId);
  Opt(j, "RewardType", r.RewardType);
  Opt(j, "Amount", r.Amount);
  Opt(j, "rewards", r.rewards);
}

void to_json(ordered_json& j, const RewardPackageDB& r) {
  j = ordered_json{{"InstantId", r.InstantId}, {"RewardId", r.RewardId},
                   {"Type", N(r.Type)},        {"OpenDate", r.OpenDate},
                   {"IsNew", r.IsNew},         {"ReceiveThemaType", N(r.ReceiveThemaType)},
                   {"Rewards", r.Rewards}};
}
void from_json(const ordered_json& j, RewardPackageDB& r) {
  RequireObject(j, "RewardPackageDB");
  Opt(j, "InstantId", r.InstantId);
  Opt(j, "RewardId", r.RewardId);
  Opt(j, "Type", r.Type);
  Opt(j, "OpenDate", r.OpenDate);
  Opt(j, "IsNew", r.IsNew);
  Opt(j, "ReceiveThemaType", r.ReceiveThemaType);
  Opt(j, "Rewards", r.Rewards);
}

void to_json(ordered_json& j, const CheckFlag& r) {
  j = ordered_json{{"TutorialRunner", r.TutorialRunner}, {"TutorialDemon", r.TutorialDemon}, {"Opening", r.Opening},
                   {"DeckTuto", r.DeckTuto},             {"HomeTuto", r.HomeTuto}};
}
void from_json(const ordered_json& j, CheckFlag& r) {
  RequireObject(j, "CheckFlag");
  Opt(j, "TutorialRunner", r.TutorialRunner);
  Opt(j, "TutorialDemon", r.TutorialDemon);
  Opt(j, "Opening", r.Opening);
  Opt(j, "DeckTuto", r.DeckTuto);
  Opt(j, "HomeTuto", r.HomeTuto);
}

void to_json(ordered_json& j, const DailyRewardDB& r) {
  j = ordered_json{{"MyConnectionTime", r.MyConnectionTime},     {"MyGetCoreCount", r.MyGetCoreCount},
                   {"UseCoreCount", r.UseCoreCount},             {"MyDailyRewardCount", r.MyDailyRewardCount},
                   {"MyDailyRewardTime", r.MyDailyRewardTime},   {"NextDailyRewardTime", r.NextDailyRewardTime}};
}
void from_json(const ordered_json& j, DailyRewardDB& r) {
  RequireObject(j, "DailyRewardDB");
  Opt(j, "MyConnectionTime", r.MyConnectionTime);
  Opt(j, "MyGetCoreCount", r.MyGetCoreCount);
  Opt(j, "UseCoreCount", r.UseCoreCount);
  Opt(j, "MyDailyRewardCount", r.MyDailyRewardCount);
  Opt(j, "MyDailyRewardTime", r.MyDailyRewardTime);
  Opt(j, "NextDailyRewardTime", r.NextDailyRewardTime);
}

void to_json(ordered_json& j, const DailyCheck& r) {
  j = ordered_json{{"checkTime", r.checkTime},
                   {"DailyCheckRewardReceive", r.DailyCheckRewardReceive},
                   {"DailyCheckCurCount", r.DailyCheckCurCount},
                   {"DailyCheckSeason", r.DailyCheckSeason}};
}
void from_json(const ordered_json& j, DailyCheck& r) {
  RequireObject(j, "DailyCheck");
  Opt(j, "checkTime", r.checkTime);
  if (j.contains("DailyCheckRewardReceive")) {
    const auto& flags = j.at("DailyCheckRewardReceive");
    if (!flags.is_array()) throw std::out_of_range("DailyCheckRewardReceive: not a list");
    r.DailyCheckRewardReceive.clear();
    for (const auto& f : flags) {
      if (!f.is_boolean()) throw std::out_of_range("DailyCheckRewardReceive: not a boolean");
      r.DailyCheckRewardReceive.push_back(f.get<bool>());
    }
  }
  Opt(j, "DailyCheckCurCount", r.DailyCheckCurCount);
  Opt(j, "DailyCheckSeason", r.DailyCheckSeason);
}

void to_json(ordered_json& j, const DailyGoods& r) {
  j = ordered_json{{"checkTime", r.checkTime},
                   {"myShopDailyGoodsList", r.myShopDailyGoodsList},
                   {"myBuyDailyGoodsList", r.myBuyDailyGoodsList}};
}
void from_json(const ordered_json& j, DailyGoods& r) {
  RequireObject(j, "DailyGoods");
  Opt(j, "checkTime", r.checkTime);
  Opt(j, "myShopDailyGoodsList", r.myShopDailyGoodsList);
  if (j.contains("myBuyDailyGoodsList")) r.myBuyDailyGoodsList = json_checked::ReadIntList<int64_t>(j, "myBuyDailyGoodsList");
}

void to_json(ordered_json& j, const InventoryDB& r) {
  j = ordered_json{{"Gold", r.Gold},
                   {"FreeDiamond", r.FreeDiamond},
                   {"CostDiamond", r.CostDiamond},
                   {"ResetScroll", r.ResetScroll},
                   {"AccountRewards", r.AccountRewards},
                   {"MyDailyReward", r.MyDailyReward},
                   {"Rewards", r.Rewards},
                   {"useFreeDia", r.useFreeDia},
                   {"useCostDia", r.useCostDia}};
}
void from_json(const ordered_json& j, InventoryDB& r) {
  RequireObject(j, "InventoryDB");
  Opt(j, "Gold", r.Gold);
  Opt(j, "FreeDiamond", r.FreeDiamond);
  Opt(j, "CostDiamond", r.CostDiamond);
  Opt(j, "ResetScroll", r.ResetScroll);
  Opt(j, "AccountRewards", r.AccountRewards);
  Opt(j, "MyDailyReward", r.MyDailyReward);
  Opt(j, "Rewards", r.Rewards);
  Opt(j, "useFreeDia", r.useFreeDia);
  Opt(j, "useCostDia", r.useCostDia);
}

#define STATISTIC_FIELDS(X)                                                                                     \
  X(GamePlayCount) X(Win) X(CoreWin) X(RunnerWin) X(RunnerCoreWin) X(CardCollectionCount)                       \
  X(CardRunnerCollectionCount) X(CharacterCollectionCount) X(CharacterRunnerCollectionCount) X(BreakThroughCount) \
  X(DefenceSuccessCount) X(DefenseFailCount) X(RunCount) X(TreasureCount) X(TrapCount) X(CoreCount)             \
  X(RaiseUpCount) X(CreatureCardCount) X(TrapCardCount) X(TreasureCardCount) X(CoreCardCount) X(EventCardCount)  \
  X(RunCardCount) X(ToolCardCount) X(FoodCardCount) X(ElementCardCount) X(UseCardCount) X(PotionCardCount)

void to_json(ordered_json& j, const StatisticDB& r) {
  j = ordered_json::object();
#define WRITE_FIELD(name) j[#name] = r.name;
  STATISTIC_FIELDS(WRITE_FIELD)
#undef WRITE_FIELD
}
void from_json(const ordered_json& j, StatisticDB& r) {
  RequireObject(j, "StatisticDB");
#define READ_FIELD(name) Opt(j, #name, r.name);
  STATISTIC_FIELDS(READ_FIELD)
#undef READ_FIELD
}
#undef STATISTIC_FIELDS

void to_json(ordered_json& j, const UserDB& r) {
  j = ordered_json{{"SelectCharacter", r.SelectCharacter},
                   {"Level", r.Level},
                   {"MyClass", N(r.MyClass)},
                   {"ArenaGrade", r.ArenaGrade},
                   {"Inventory", r.Inventory},
                   {"Cards", r.Cards},
                   {"Statistic", r.Statistic},
                   {"CheckFlag", r.CheckFlag},
                   {"DailyCheck", r.DailyCheck},
                   {"DailyGoods", r.DailyGoods}};
}
void from_json(const ordered_json& j, UserDB& r) {
  RequireObject(j, "UserDB");
  Opt(j, "SelectCharacter", r.SelectCharacter);
  Opt(j, "Level", r.Level);
  Opt(j, "MyClass", r.MyClass);
  Opt(j, "ArenaGrade", r.ArenaGrade);
  Opt(j, "Inventory", r.Inventory);
  Opt(j, "Cards", r.Cards);
  Opt(j, "Statistic", r.Statistic);
  Opt(j, "CheckFlag", r.CheckFlag);
  Opt(j, "DailyCheck", r.DailyCheck);
  Opt(j, "DailyGoods", r.DailyGoods);
}

namespace NetworkBE {

void to_json(ordered_json& j, const CharacterDB& r) {
  j = ordered_json{{"CharacterId", r.CharacterId}, {"IsBuy", r.IsBuy},   {"UsedSkillPoint", r.UsedSkillPoint},
                   {"SelectDeck", r.SelectDeck},   {"Score", r.Score},   {"Level", r.Level},
                   {"Skills", r.Skills},           {"Decks", r.Decks}};
}
void from_json(const ordered_json& j, CharacterDB& r) {
  RequireObject(j, "CharacterDB");
  Opt(j, "CharacterId", r.CharacterId);
  Opt(j, "IsBuy", r.IsBuy);
  Opt(j, "UsedSkillPoint", r.UsedSkillPoint);
  Opt(j, "SelectDeck", r.SelectDeck);
  Opt(j, "Score", r.Score);
  Opt(j, "Level", r.Level);
  Opt(j, "Skills", r.Skills);
  Opt(j, "Decks", r.Decks);
}

std::string CharacterDB::ToString() const { return ordered_json(*this).dump(); }

}  // namespace NetworkBE

std::optional<UserDB> ParseUserDB(const ordered_json& j) {
  try {
    return j.get<UserDB>();
  } catch (const std::exception& e) {
    slog::Error(std::string("[net] UserInfo row refused: ") + e.what());
    return std::nullopt;
  }
}

std::optional<NetworkBE::CharacterDB> ParseCharacterDB(const ordered_json& j) {
  try {
    return j.get<NetworkBE::CharacterDB>();
  } catch (const std::exception& e) {
    slog::Error(std::string("[net] CharacterInfo row refused: ") + e.what());
    return std::nullopt;
  }
}
