/*
 * Owns the chart objects and routes each chart, by name, to the one that parses it. The chart name
 * becomes a loader name, that name is looked up in a fixed table of member pointers, and the
 * loader found passes the JSON to its object. A ChartError thrown on the way stops in
 * InvokeLoader, which logs it and returns Failed. Card and Level also hold plain pointers to data
 * they do not own, so Link has to run again whenever those objects or the account change.
 */
#include "client/data/meta_data_manager.h"

#include <array>
#include <utility>

#include "client/data/chart_row.h"
#include "client/data/debugb.h"

namespace {

using Loader = void (MetaDataManager::*)(const nlohmann::json&);

// The only way from a name to code: this fixed table.
constexpr std::array<std::pair<std::string_view, Loader>, 15> kLoaders = {{
    {"LoadChartCardMeta", &MetaDataManager::LoadChartCardMeta},
    {"LoadChartSkillMeta", &MetaDataManager::LoadChartSkillMeta},
    {"LoadChartTutoRunnerMeta", &MetaDataManager::LoadChartTutoRunnerMeta},
    {"LoadChartTutoDemonMeta", &MetaDataManager::LoadChartTutoDemonMeta},
    {"LoadChartCharacterMeta", &MetaDataManager::LoadChartCharacterMeta},
    {"LoadChartConfigMeta", &MetaDataManager::LoadChartConfigMeta},
    {"LoadChartShopMeta", &MetaDataManager::LoadChartShopMeta},
    {"LoadChartLevelMeta", &MetaDataManager::LoadChartLevelMeta},
    {"LoadChartSoundMeta", &MetaDataManager::LoadChartSoundMeta},
    {"LoadChartDialogueMeta", &MetaDataManager::LoadChartDialogueMeta},
    {"LoadChartOpeningMeta", &MetaDataManager::LoadChartOpeningMeta},
    {"LoadChartDailyCheckMeta", &MetaDataManager::LoadChartDailyCheckMeta},
    {"LoadChartRewardCheckMeta", &MetaDataManager::LoadChartRewardCheckMeta},
    {"LoadChartRandomBoxMeta", &MetaDataManager::LoadChartRandomBoxMeta},
    {"LoadChartPatchData", &MetaDataManager::LoadChartPatchData},
}};

}  // namespace

MetaDataManager::MetaDataManager() { Init(); }

// Builds every chart object anew, so a second call drops all loaded charts and invalidates raw
// pointers taken from the old objects. The account pointer and the failure handler survive it.
void MetaDataManager::Init() {
  Config = std::make_unique<ConfigMetaData>();
  Character = std::make_unique<CharacterMetaData>();
  Card = std::make_unique<CardMetaData>();
  Skill = std::make_unique<SkillMetaData>();
  Helper = std::make_unique<HelperMetaData>();
  Tutorial = std::make_unique<TutorialMetaData>();
  Shop = std::make_unique<ShopMetaData>();
  Level = std::make_unique<LevelMetaData>();
  Sound = std::make_unique<SoundMetaData>();
  Dialogue = std::make_unique<IngameDialogueMetaData>();
  Opening = std::make_unique<OpeningMetaData>();
  DailyCheck = std::make_unique<DailyCheckMetaData>();
  RewardCheck = std::make_unique<RewardCheckMetaData>();
  RandomBox = std::make_unique<RandomBoxMetaData>();
  // Has to come last: Card is given the address of the new Character, and the new Card and Level
  // have not yet been told of an account set earlier.
  Link();
}

// Empties the objects in place instead of replacing them. Their addresses stay the same, so the
// Character pointer given to Card remains valid and no new Link is needed.
void MetaDataManager::Clear() {
  Config->Clear();
  Character->Clear();
  Card->Clear();
  Skill->Clear();
  Tutorial->Clear();
  Shop->Clear();
  Level->Clear();
  Sound->Clear();
  Dialogue->Clear();
  Opening->Clear();
  DailyCheck->Clear();
  RewardCheck->Clear();
  RandomBox->Clear();
}

// The account is not owned and must outlive its use here, or be replaced by another call. It is
// remembered so that a later Init can link it to the new objects.
void MetaDataManager::SetAccount(const AccountRecords* account) {
  account_ = account;
  Link();
}

// Needs Character, Card and Level to exist already; account_ is still null until SetAccount is
// called.
void MetaDataManager::Link() {
  Card->Link(Character.get(), account_);
  Level->Link(account_);
}

// The first match wins, case-sensitively and anywhere in the name, so a name holding both "Card"
// and "Skill" goes to the card loader. These families accept extra text around the keyword; other
// names must fit exactly. "ShopMeta" gives "LoadChartShopMeta", which is in the table, but
// "ShopMeta2" gives "LoadChartShopMeta2", which is not and ends as NoLoader.
std::string MetaDataManager::LoaderNameForChart(std::string_view chartName) {
  if (chartName.find("Card") != std::string_view::npos) return "LoadChartCardMeta";
  if (chartName.find("Skill") != std::string_view::npos) return "LoadChartSkillMeta";
  if (chartName.find("TutoRunner") != std::string_view::npos) return "LoadChartTutoRunnerMeta";
  if (chartName.find("TutoDemon") != std::string_view::npos) return "LoadChartTutoDemonMeta";
  // The opening's captions come in one chart per language, like the tutorial's lines.
  if (chartName.find("OpeningMeta") != std::string_view::npos) return "LoadChartOpeningMeta";
  return "LoadChart" + std::string(chartName);
}

// Compares names in full, unlike the keyword search above. ChartError is the one exception type
// turned into a result; others pass through to the caller.
MetaDataManager::LoadResult MetaDataManager::InvokeLoader(std::string_view loaderName, const nlohmann::json& chart) {
  for (const auto& [name, loader] : kLoaders) {
    if (name != loaderName) continue;
    try {
      (this->*loader)(chart);
      return LoadResult::Loaded;
    } catch (const ChartError& e) {
      Debugb::Error(std::string(e.what()));
      // The handler is optional, and calling an empty std::function would throw from inside this
      // catch block.
      if (failure_) failure_(std::string(loaderName), e.what());
      return LoadResult::Failed;
    }
  }
  // The name can stem from arbitrary chart text, so the log line takes at most its first 80
  // characters.
  Debugb::Warn("methodInfo null " + std::string(loaderName.substr(0, 80)));
  return LoadResult::NoLoader;
}

void MetaDataManager::LoadChartCardMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartCardMeta");
  Card->LoadChart(chart);
}
void MetaDataManager::LoadChartSkillMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartSkillMeta");
  Skill->LoadChart(chart);
}
// The runner and demon charts share the one Tutorial object but enter it through separate methods.
void MetaDataManager::LoadChartTutoRunnerMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadTutoRunnerMeta");
  Tutorial->LoadRunnerChart(chart);
}
void MetaDataManager::LoadChartTutoDemonMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadTutoDemonMeta");
  Tutorial->LoadDemonChart(chart);
}
void MetaDataManager::LoadChartCharacterMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartCharacterMeta");
  Character->LoadChart(chart);
}
void MetaDataManager::LoadChartConfigMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartConfigMeta");
  Config->LoadChart(chart);
}
void MetaDataManager::LoadChartShopMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartShopMeta");
  Shop->LoadChart(chart);
}
// The rows LoadChart returns are dropped; later queries read the tables that Level keeps itself.
void MetaDataManager::LoadChartLevelMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartLevelMeta");
  Level->LoadChart(chart);
}
void MetaDataManager::LoadChartSoundMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartSoundMeta");
  Sound->LoadChart(chart);
}
void MetaDataManager::LoadChartDialogueMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartDialogueMeta");
  Dialogue->LoadChart(chart);
}
void MetaDataManager::LoadChartOpeningMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartOpeningMeta");
  Opening->LoadChart(chart);
}
void MetaDataManager::LoadChartDailyCheckMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartDailyCheckMeta");
  DailyCheck->LoadChart(chart);
}
void MetaDataManager::LoadChartRewardCheckMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartRewardCheckMeta");
  RewardCheck->LoadChart(chart);
}
void MetaDataManager::LoadChartRandomBoxMeta(const nlohmann::json& chart) {
  Debugb::Debug("[LoadChart] LoadChartRandomBoxMeta");
  RandomBox->LoadChart(chart);
}
// Ignores the chart's content. Its entry in the table makes "PatchData" count as Loaded instead of
// raising the unknown-loader warning.
void MetaDataManager::LoadChartPatchData(const nlohmann::json&) { Debugb::Debug("[LoadChart] LoadChartPatchData"); }

// An id without a card gives false, the same answer as a card of another category.
bool MetaDataManager::IsEventRun(int64_t cardId) const {
  const CardData* card = Card->Get(cardId);
  return card && IsEventRun(*card);
}

bool MetaDataManager::IsDeviceCard(int64_t cardId) const {
  const CardData* card = Card->Get(cardId);
  return card && IsDeviceCard(*card);
}

// The range 9 to 13, both ends included, tests the enum's numeric values, so renumbering FieldType
// changes which cards pass. DeckData::GetEventDeck repeats this test and has to change with it.
bool MetaDataManager::IsBattleEventSeriseCard(FieldType type) {
  int v = static_cast<int>(type);
  return (v >= 9 && v <= 13) || type == FieldType::PotionElement || type == FieldType::KeepBuff;
}
