#pragma once
// The chart store: one object per chart for the life of the process. The backend client hands
// each downloaded chart to LoadChartByName, which picks the loader from a fixed table.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/level_meta_data.h"
#include "client/data/shop_meta_data.h"
#include "client/data/skill_meta_data.h"
#include "client/data/small_meta_data.h"

class AccountRecords;

class MetaDataManager {
 public:
  enum class LoadResult { Loaded, NoLoader, Failed };
  // Called with the failing loader's name and the error when a chart does not convert (the
  // backend client's failure handler: the player sees the error instead of an endless load).
  using FailureHandler = std::function<void(const std::string& operation, const std::string& reply)>;

  std::unique_ptr<CharacterMetaData> Character;
  std::unique_ptr<CardMetaData> Card;
  std::unique_ptr<SkillMetaData> Skill;
  std::unique_ptr<HelperMetaData> Helper;
  std::unique_ptr<TutorialMetaData> Tutorial;
  std::unique_ptr<ShopMetaData> Shop;
  std::unique_ptr<ConfigMetaData> Config;
  std::unique_ptr<LevelMetaData> Level;
  std::unique_ptr<SoundMetaData> Sound;
  std::unique_ptr<IngameDialogueMetaData> Dialogue;
  std::unique_ptr<OpeningMetaData> Opening;
  std::unique_ptr<DailyCheckMetaData> DailyCheck;
  std::unique_ptr<RewardCheckMetaData> RewardCheck;
  std::unique_ptr<RandomBoxMetaData> RandomBox;

  MetaDataManager();  // runs Init, so the store is usable at once
  void Init();
  void Clear();

  void SetAccount(const AccountRecords* account);
  void SetFailureHandler(FailureHandler handler) { failure_ = std::move(handler); }
  const FailureHandler& GetFailureHandler() const { return failure_; }

  // The loader a chart name goes to: "Card", then "Skill", "TutoRunner", "TutoDemon" in the
  // name, else "LoadChart" + the name.
  static std::string LoaderNameForChart(std::string_view chartName);
  // Calls the loader of that exact name from the fixed table. An unknown name is logged and
  // loads nothing; a chart that does not convert is reported to the failure handler.
  LoadResult InvokeLoader(std::string_view loaderName, const nlohmann::json& chart);
  LoadResult LoadChartByName(std::string_view chartName, const nlohmann::json& chart) {
    return InvokeLoader(LoaderNameForChart(chartName), chart);
  }

  // The loaders (each throws ChartError when its chart does not convert).
  void LoadChartCardMeta(const nlohmann::json& chart);
  void LoadChartSkillMeta(const nlohmann::json& chart);
  void LoadChartTutoRunnerMeta(const nlohmann::json& chart);
  void LoadChartTutoDemonMeta(const nlohmann::json& chart);
  void LoadChartCharacterMeta(const nlohmann::json& chart);
  void LoadChartConfigMeta(const nlohmann::json& chart);
  void LoadChartShopMeta(const nlohmann::json& chart);
  void LoadChartLevelMeta(const nlohmann::json& chart);
  void LoadChartSoundMeta(const nlohmann::json& chart);
  void LoadChartDialogueMeta(const nlohmann::json& chart);
  void LoadChartOpeningMeta(const nlohmann::json& chart);
  void LoadChartDailyCheckMeta(const nlohmann::json& chart);
  void LoadChartRewardCheckMeta(const nlohmann::json& chart);
  void LoadChartRandomBoxMeta(const nlohmann::json& chart);
  void LoadChartPatchData(const nlohmann::json& chart);

  // Card predicates.
  bool IsEventRun(int64_t cardId) const;
  static bool IsEventRun(const CardData& card) { return card.cardCategory == CardCategory::Run; }
  bool IsDeviceCard(int64_t cardId) const;
  static bool IsDeviceCard(const CardData& card) { return card.fieldType == FieldType::SlotEvent; }
  // Inline, so the rules model's receivers share them without the chart store.
  static bool IsBattleFieldUnitCard(const CardData& card) {
    return card.fieldType == FieldType::Creature || IsKeepUnitCard(card.fieldType);
  }
  static bool IsKeepUnitCard(FieldType type) {
    return type == FieldType::Core || type == FieldType::Trap || type == FieldType::Treasure ||
           type == FieldType::ActiveTrap;
  }
  static bool IsBattleEventSeriseCard(FieldType type);

 private:
  void Link();
  const AccountRecords* account_ = nullptr;
  FailureHandler failure_;
};
