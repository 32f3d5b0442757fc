#pragma once
// The services a headless match runs on: a configuration table, a card table, the string ids
// as their own texts, a solo loopback of the relay sends and an account that keeps what the
// end of a match writes. A send is delivered to the receiver inside the send (as the sender's
// own receiver runs), and its completion is kept under the packet's type name until the
// receiver runs it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/rules/match_env.h"

// Keeps what the end of a match writes to the account; answers with the fields below.
class HarnessAccount : public MatchAccount {
 public:
  void AddStatistic(int coreCount, bool amIWin, bool coreWin, bool isRunner) override;
  int CharacterLevel() const override { return characterLevel; }
  int OpponentLevel() const override { return opponentLevel; }
  void ApplyScore(int score) override { scores.push_back(score); }
  int RewardPackageCount() const override { return static_cast<int>(rewardIds.size()); }
  std::optional<int64_t> VictoryRewardId() const override { return victoryRewardId; }
  void AddRewardPackage(int64_t instanceId, ThemaType thema, int64_t rewardId) override;
  int AccountLevel() const override { return accountLevel; }
  bool IsBronzeClass() const override { return bronze; }
  void GainExp(int amount) override { exp += amount; }
  void GainCoins(int amount) override { coins += amount; }
  ThemaType SelectedThema() const override { return thema; }

  int characterLevel = 1, opponentLevel = 1, accountLevel = 1;
  bool bronze = true;
  ThemaType thema = ThemaType::None;
  std::optional<int64_t> victoryRewardId;
  struct Statistic {
    int coreCount;
    bool amIWin, coreWin, isRunner;
  };
  std::vector<Statistic> statistics;
  std::vector<int> scores;
  std::vector<int64_t> rewardIds;
  int exp = 0, coins = 0;
};

class HarnessEnv : public MatchCharts,
                   public MatchSession,
                   public MatchRelay,
                   public MatchAudio,
                   public MatchClock {
 public:
  // Receivers of the relay calls (the match presenter's side).
  struct Receivers {
    std::function<void(const UseCardPacket&)> useCard;
    std::function<void(const UseSlotPacket&)> useSlot;
    std::function<void(const PlayRunPacket&)> playRun;
    std::function<void(const PassCreaturePacket&)> passCreature;
    std::function<void(const BattlePassPacket&)> battlePass;
    std::function<void(const RemoveRunnerSlotPacket&)> removeRunnerSlot;
    std::function<void(const UseSkillPacket&)> useSkill;
    std::function<void(const EndSkillPacket&)> endSkill;
  };

  HarnessEnv();
  // Every service bound to this harness (the account to `account`).
  MatchEnv Bindings();

  int64_t ConfigNumber(std::string_view key) const override;
  bool HasConfig(std::string_view key) const override { return config.find(key) != config.end(); }
  std::string Text(std::string_view id) const override { return std::string(id); }
  const CardData* GetCardData(int64_t id) const override;
  const CardData* GetDefaultCard(int64_t id) const override { return GetCardData(id); }
  const SkillData* GetSkillData(int64_t id) const override;
  // The row set for the type; else a row of that type only.
  IngameDialogueData DialogueRow(DialogueType type, int64_t /*characterId*/) override {
    if (auto it = dialogueRows.find(type); it != dialogueRows.end()) return it->second;
    IngameDialogueData row;
    row.DialogueType = type;
    return row;
  }
  RacesType LocalRaces() const override { return localRaces; }
  bool IsSolo() const override { return solo; }
  bool IsTraining() const override { return training; }
  bool IsMatching() const override { return matching; }
  bool IsAIAutoMatch() const override { return false; }
  void SetGameEnd() override { gameEnd = true; }
  bool IsGameEnd() const override { return gameEnd; }
  void PlaySfx(std::string_view name) override { sounds.emplace_back(name); }
  void RequestServerTicks(std::function<void(int64_t)> done) override;

  void UseCard(const UseCardPacket& packet, std::function<void()> action) override;
  void UseSlot(RacesType side, ActionSlotType type, const CreatureSlotData& object,
               std::function<void()> action) override;
  void PlayRun(const PlayRunPacket& packet, std::function<void()> action) override;
  void PassCreatureNotActive() override;
  void BattlePass(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp) override;
  // The packet the Runner's client sends for a pass.
  static BattlePassPacket BattlePassOf(int passResult, int isCreature, int isSkill, int runnerMp, int runnerSp);
  void RemoveRunnerSlot(const std::vector<int64_t>& ids) override;
  void UseSkill(const UseSkillPacket& packet, std::function<void()> action) override;
  void EndSkill(const EndSkillPacket& packet) override;

  // Runs and removes the completion kept under a packet type ("PlayRunPacket", ...).
  void Complete(const std::string& type);

  std::map<std::string, int64_t, std::less<>> config;
  std::map<int64_t, CardData> cards;
  std::map<int64_t, SkillData> skills;
  std::map<DialogueType, IngameDialogueData> dialogueRows;
  RacesType localRaces = RacesType::Runner;
  bool solo = true;
  bool training = false;
  bool matching = false;
  bool gameEnd = false;
  int64_t serverTickOffset = 0;  // backend clock minus local clock, in ticks
  HarnessAccount account;
  Receivers receivers;
  std::vector<std::string> sounds;
  std::vector<PlayRunPacket> runPackets;  // every run packet sent, in order
  std::vector<BattlePassPacket> battlePasses;
  int passCreatureCount = 0;
  std::vector<UseSkillPacket> skillPackets;  // every skill packet sent, in order
  int endSkillCount = 0;

 private:
  std::map<std::string, std::function<void()>> completions_;
};

// A small card set and configuration for headless matches (ids follow the 21/22 scheme).
namespace harness_cards {
constexpr int64_t kFire = 21000101, kWater = 21000102, kLight = 21000103, kDark = 21000104;
constexpr int64_t kTool = 21000201, kFood = 21000202, kPotion = 21000301, kRunCard = 21000401;
constexpr int64_t kCore = 22000101, kTrap = 22000102, kTreasure = 22000103;
constexpr int64_t kFireWall = 22000201, kWaterWall = 22000202, kEarthWall = 22000203, kDarkWall = 22000204;
constexpr int64_t kEvent = 22000301, kKeepBuff = 22000302, kCreatureBuff = 22000303;
void Fill(HarnessEnv& env);
std::vector<CardData> RunnerDeck(const HarnessEnv& env);
std::vector<CardData> DemonDeck(const HarnessEnv& env);
}  // namespace harness_cards
