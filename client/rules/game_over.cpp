// The end of a match: the winner, the account's statistics, the rank score and the reward.
#include "client/rules/board/battle_field_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"
#include "platform/log/log.h"

namespace {
constexpr double kGameOverDelay = 1.25;  // seconds before the result is shown
}

// Fixes the winner, then settles the account for matched and AI auto matches before the delayed
// result. Other matches go straight to the delay, and a tutorial ends with neither.
void SkylatchMain::GameOver(RacesType winner) {
  // Once per match: a second call (a late packet, the opponent leaving) must not write twice.
  if (isGameOver_ || gameOverCalled_) return;
  // Set at once because isGameOver_ turns true only after the delay; a second call within those
  // 1.25 seconds would otherwise pass.
  gameOverCalled_ = true;
  Session().SetGameEnd();
  winnerType_ = winner;
  if (isTutorial_) return;
  auto showResult = [this] {
    endTimers_.After(kGameOverDelay, [this] { isGameOver_ = true; });
  };
  if (Session().IsMatching() || Session().IsAIAutoMatch()) {
    SetStatistic(Session().LocalRaces() == winner);
    SetUserScore(winner);
    // winnerType_ must already be set, as SendReward reads it. The callback runs for a loss too,
    // so the result appears either way.
    SendReward([showResult](bool) { showResult(); });
  } else {
    showResult();
  }
}

void SkylatchMain::SetStatistic(bool amIWin) {
  if (isRecord) return;
  isRecord = true;
  MatchAccount& account = Account();
  const int coreCount = GetPlayerData(Session().LocalRaces()).winPoint;
  const bool coreWin = !(IsMinigame || IsNetworkWin);
  account.AddStatistic(coreCount, amIWin, coreWin, Session().LocalRaces() == RacesType::Runner);
}

void SkylatchMain::SetUserScore(RacesType winner) {
  MatchAccount& account = Account();
  const bool isWin = Session().LocalRaces() == winner;
  // Taking one off both levels leaves the score alone, since only their difference and order
  // count.
  const int score = Const::CalculateScore(isWin, account.CharacterLevel() - 1, account.OpponentLevel() - 1);
  rankingResultScore = score;
  account.ApplyScore(score);
}

void SkylatchMain::SendReward(std::function<void(bool)> callback) {
  const bool won = Session().LocalRaces() == winnerType_;
  if (won) GetReward(Account().SelectedThema());
  if (callback) callback(won);
}

bool SkylatchMain::GetReward(ThemaType thema) {
  MatchAccount& account = Account();
  // With four packages already held no new one is added, but experience and coins are still
  // granted.
  if (account.RewardPackageCount() < Const::MAX_RESULT_REWARD_COUNT) {
    auto reward = account.VictoryRewardId();
    if (!reward) return false;
    account.AddRewardPackage(Const::GetInstantId(), thema, *reward);
    RewardBox = true;
  }
  const bool coreWin = !(IsMinigame || IsNetworkWin);
  // Outside the bronze class, level 99 selects the top band: a core win then gives 122 experience
  // and 238 coins.
  const int level = account.IsBronzeClass() ? account.AccountLevel() : 99;
  RewardExp = Const::GetExpRewardFromAccountLevel(level, coreWin, true);
  RewardCoin = Const::GetExpRewardFromAccountLevel(level, coreWin, false);
  account.GainExp(RewardExp);
  account.GainCoins(RewardCoin);
  return true;
}
