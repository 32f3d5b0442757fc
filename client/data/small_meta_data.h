#pragma once
// The small charts: tutorial steps, opening cut-scenes, sounds, in-match dialogue, daily
// attendance, random boxes, and the built-in hint texts.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/data/base_meta_data.h"
#include "client/data/chart_enums.h"
#include "client/data/dialogue_data.h"
#include "client/data/enums.h"

struct TutorialData {
  int64_t num = 0;
  TutorialType sequenceType = TutorialType::None;
  TutorialActionType actionType = TutorialActionType::None;
  int64_t actionCode = 0;
  int32_t lineIndex = 0;
  int32_t stageIndex = 0;
  int32_t timer = 0;
  std::string actorName;
  EmotionType emotionType = EmotionType::None;
  std::string actorText;
  bool skip = false;  // not a chart column
};

struct OpeningData {
  int64_t num = 0;
  int32_t scene = 0;
  OpeningType openingType = OpeningType::None;
  std::string text;
  std::string style;
  int32_t speed = 0;
  int32_t delay = 0;
};

struct SoundData {
  std::string SoundName;
  std::string FileName;
  std::string Type;
  SoundLoad LoadType = SoundLoad::None;
};

struct DailyCheckData {
  std::string itemName;
  int32_t amount = 0;
};

struct RandomBoxData {
  std::string RandomBoxName;
  int32_t DiaMin = 0, DiaMax = 0, CoinMin = 0, CoinMax = 0;
  int32_t Common = 0, CommonMax = 0, CommonType = 0;
  int32_t Rare = 0, RareMax = 0, RareType = 0;
  int32_t Epic = 0, EpicMax = 0, EpicType = 0;
  float Legendary = 0;
  int32_t LegendaryType = 0;
  ::RandomBoxType RandomBoxType = ::RandomBoxType::None;
};

class TutorialMetaData : public BaseMetaData {
 public:
  TutorialMetaData() { Init(); }
  void Init() override {
    runnerTutorial_.clear();
    demonTutorial_.clear();
  }
  // Each empties its list first, then converts and appends in chart order.
  void LoadRunnerChart(const nlohmann::json& chart);
  void LoadDemonChart(const nlohmann::json& chart);
  const std::vector<TutorialData>& GetData(RacesType side) const {
    return side == RacesType::Runner ? runnerTutorial_ : demonTutorial_;
  }

 private:
  std::vector<TutorialData> runnerTutorial_;
  std::vector<TutorialData> demonTutorial_;
};

class OpeningMetaData : public BaseMetaData {
 public:
  void Clear() override { openingScene_.clear(); }
  std::vector<OpeningData> LoadChart(const nlohmann::json& chart);
  const std::vector<OpeningData>* GetOpeningData(int32_t scene) const;  // null for no such scene

 private:
  std::map<int32_t, std::vector<OpeningData>> openingScene_;
};

class SoundMetaData : public BaseMetaData {
 public:
  SoundMetaData() { Init(); }
  void Init() override { Clear(); }
  void Clear() override {
    sounds_.clear();
    byName_.clear();
  }
  // A repeated SoundName fails the load and keeps the previous map.
  std::vector<SoundData> LoadChart(const nlohmann::json& chart);
  std::optional<std::string> GetFileName(std::string_view soundName) const;
  const SoundData* Get(std::string_view soundName) const;
  std::vector<SoundData> GetSoundDatas() const { return sounds_; }

 private:
  std::vector<SoundData> sounds_;  // load order
  std::unordered_map<std::string, size_t> byName_;
};

class IngameDialogueMetaData : public BaseMetaData {
 public:
  IngameDialogueMetaData() { Init(); }
  void Init() override { dialogueMetaData_.clear(); }
  void Clear() override { dialogueMetaData_.clear(); }
  std::vector<IngameDialogueData> LoadChart(const nlohmann::json& chart);
  // A random row of that type and theme, or the placeholder (0, Ellie, Summon) when none.
  IngameDialogueData GetDialogue(DialogueType type, ThemaType theme) const;

 private:
  std::vector<IngameDialogueData> dialogueMetaData_;
};

class DailyCheckMetaData : public BaseMetaData {
 public:
  void Clear() override { dailyCheckMetaData_.clear(); }
  std::vector<DailyCheckData> LoadChart(const nlohmann::json& chart);
  const std::vector<DailyCheckData>& GetDailyCheckData() const { return dailyCheckMetaData_; }

 private:
  std::vector<DailyCheckData> dailyCheckMetaData_;
};

class RandomBoxMetaData : public BaseMetaData {
 public:
  void Clear() override { randomBoxDatas_.clear(); }
  // A repeated RandomBoxName fails the load and keeps the previous map.
  std::vector<RandomBoxData> LoadChart(const nlohmann::json& chart);
  const RandomBoxData* GetData(std::string_view boxName) const;

 private:
  std::unordered_map<std::string, RandomBoxData> randomBoxDatas_;
};

// Built-in hint texts of the in-match hint view (not a chart).
class HelperMetaData {
 public:
  HelperMetaData();
  void Init() {}
  const std::string* Get(int64_t id) const;

 private:
  std::unordered_map<int64_t, std::string> dictString_;
};
