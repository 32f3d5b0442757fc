#pragma once
// The account's records that the end of a match writes (statistics, score, rewards).
#include <cstdint>
#include <optional>

#include "client/data/enums.h"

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
