#pragma once
// The end-of-match steps on the signed-in account: reward cores and statistics, the selected
// character's rating score, and the victory reward package with its experience and coins. Each
// change is made on the account's records and written to the backend; a refused user-record
// write takes back exactly its own change.
#include <cstdint>
#include <functional>
#include <optional>

#include "client/rules/match_account.h"

class AccountData;
class IAccountWriter;
class MetaDataManager;

class AccountMatchRecords final : public MatchAccount {
 public:
  // `writer` receives the character record after a score change (none: not written).
  AccountMatchRecords(AccountData& account, const MetaDataManager& meta, IAccountWriter* writer,
                      std::function<int()> opponentLevel);

  void AddStatistic(int coreCount, bool amIWin, bool coreWin, bool isRunner) override;
  int CharacterLevel() const override;
  // Asked when the match ends: the opponent announces its level only after the match was set up.
  int OpponentLevel() const override { return opponentLevel_ ? opponentLevel_() : 0; }
  void ApplyScore(int score) override;
  int RewardPackageCount() const override;
  std::optional<int64_t> VictoryRewardId() const override;
  void AddRewardPackage(int64_t instanceId, ThemaType thema, int64_t rewardId) override;
  int AccountLevel() const override;
  bool IsBronzeClass() const override;
  void GainExp(int exp) override;
  void GainCoins(int coins) override;
  ThemaType SelectedThema() const override;

 private:
  AccountData& account_;
  const MetaDataManager& meta_;
  IAccountWriter* writer_;
  std::function<int()> opponentLevel_;
};
