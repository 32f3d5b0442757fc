#pragma once
// What the rules model uses of the services around it: the configuration chart, the string
// table and card chart, the account's side, the relay's flags and sends, sounds and the
// backend's clock. The match flow binds these to the real managers; tests and the headless
// harness bind them to fakes. Every default is the safe "nothing there" answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/rules/dialogue_data.h"
#include "client/rules/enums.h"
#include "client/rules/packets/relay_packets.h"
#include "client/rules/records.h"

class CreatureSlotData;

// The account's records that the end of a match writes (statistics, score, rewards).
class MatchAccount {
 public:
  virtual ~MatchAccount() = default;
  // Reward cores, play/core/win counters and the use count of each battle-deck card.
  virtual void AddStatistic(int coreCount, bool amIWin, bool coreWin, bool isRunner) = 0;
  virtual int CharacterLevel() const = 0;
  virtual int OpponentLevel() const = 0;
  // Adds the score change to the selected character (never below 0) and writes it.
  virtual void ApplyScore(int score) = 0;
  virtual int RewardPackageCount() const = 0;
  // The reward-check chart's victory row for the selected character's level.
  virtual std::optional<int64_t> VictoryRewardId() const = 0;
  virtual void AddRewardPackage(int64_t instanceId, ThemaType thema, int64_t rewardId) = 0;
  virtual int AccountLevel() const = 0;
  virtual bool IsBronzeClass() const = 0;
  virtual void GainExp(int exp) = 0;
  virtual void GainCoins(int coins) = 0;
  virtual ThemaType SelectedThema() const = 0;
};

class MatchEnv {
 public:
  virtual ~MatchEnv() = default;

  // Configuration chart: the number under a key, 0 when missing.
  virtual int64_t ConfigNumber(std::string_view /*key*/) const { return 0; }
  // String table text of an id.
  virtual std::string Text(std::string_view id) const { return std::string(id); }
  // Card chart row by id, and the chart's default (level-0) card of an id; nullptr if none.
  virtual const CardData* GetCardData(int64_t /*id*/) const { return nullptr; }
  virtual const CardData* GetDefaultCard(int64_t id) const { return GetCardData(id); }

  // The local player's side, and whether this client decides effects of `side`
  // (its own side, or every side in a solo, training or AI match).
  virtual RacesType LocalRaces() const { return RacesType::Runner; }
  virtual bool IsMyPacket(RacesType side) const { return IsTraining() || IsSolo() || side == LocalRaces(); }

  // Relay flags.
  virtual bool IsTraining() const { return false; }
  virtual bool IsSolo() const { return false; }
  virtual bool IsMatching() const { return false; }
  virtual bool IsAIAutoMatch() const { return false; }
  virtual void SetGameEnd() {}

  // Relay sends: a remote call to both clients; the sender's own receiver runs inside the call.
  virtual void UseCard(const UseCardPacket& /*packet*/, std::function<void()> /*action*/) {}
  virtual void UseSlot(RacesType /*side*/, ActionSlotType /*type*/, const CreatureSlotData& /*object*/,
                       std::function<void()> /*action*/) {}
  virtual void PlayRun(const PlayRunPacket& /*packet*/, std::function<void()> /*action*/) {}
  virtual void PassCreatureNotActive() {}
  virtual void BattlePass(int /*passResult*/, int /*isCreature*/, int /*isSkill*/, int /*runnerMp*/,
                          int /*runnerSp*/) {}
  virtual void RemoveRunnerSlot(const std::vector<int64_t>& /*ids*/) {}
  // A skill's shared random outcome, and the end-of-skill clean-up after a run.
  virtual void UseSkill(const UseSkillPacket& /*packet*/, std::function<void()> /*action*/) {}
  virtual void EndSkill(const EndSkillPacket& /*packet*/) {}

  // Skill chart row by id; nullptr if none.
  virtual const SkillData* GetSkillData(int64_t /*id*/) const { return nullptr; }

  virtual void PlaySfx(std::string_view /*name*/) {}

  // Asks the backend for its time; `done` receives it in clock ticks. No answer: no call.
  virtual void RequestServerTicks(std::function<void(int64_t)> /*done*/) {}

  // The dialogue chart's row of a type for the character's theme (random among matches,
  // else the chart's fallback row).
  virtual IngameDialogueData DialogueRow(DialogueType type, int64_t /*characterId*/) {
    IngameDialogueData row;
    row.DialogueType = type;
    return row;
  }

  virtual MatchAccount* Account() { return nullptr; }
};
