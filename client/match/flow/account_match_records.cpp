/*
 * Applies the end-of-match changes to the account and answers the match rules' questions about it.
 * Statistics, reward packages and experience go through AccountData::ApplyUserChange as a pair of
 * functions, one that makes the change and one that takes it back. What the second must know about
 * the first travels in captured copies or a shared_ptr, so neither leans on the caller's stack.
 * The score takes another path: the character record is edited in place and handed to the writer.
 */
#include "client/match/flow/account_match_records.h"

#include <utility>

#include <algorithm>
#include <memory>
#include <vector>

#include "client/data/account_data.h"
#include "client/data/account_writer.h"
#include "client/data/card_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"

AccountMatchRecords::AccountMatchRecords(AccountData& account, const MetaDataManager& meta, IAccountWriter* writer,
                                         std::function<int()> opponentLevel)
    : account_(account), meta_(meta), writer_(writer), opponentLevel_(std::move(opponentLevel)) {}

void AccountMatchRecords::AddStatistic(int coreCount, bool amIWin, bool coreWin, bool isRunner) {
  // Without a config table the cap handed to AddRewardCore is 0.
  const int coreMax = meta_.Config ? meta_.Config->GetInt("CORE_REWARD_MAX") : 0;
  // The base ids of the battle deck, resolved now so that the revert takes back the same cards.
  std::vector<int64_t> used;
  // A card with no default entry is counted under its own id.
  for (int64_t id : account_.character.cardIds) {
    const CardData* base = meta_.Card ? meta_.Card->GetDefaultCard(id) : nullptr;
    used.push_back(base ? base->num : id);
  }
  // One body serves both directions: sign 1 books the match and -1 takes it back. A lost match
  // adds only to the games played and the cores. A won match goes to either CoreWin or Win, so a
  // runner's core win raises CoreWin and RunnerCoreWin but leaves Win alone.
  auto counters = [coreCount, amIWin, coreWin, isRunner](StatisticDB& s, int sign) {
    s.GamePlayCount += sign;
    s.CoreCount += sign * coreCount;
    if (!amIWin) return;
    if (coreWin) {
      s.CoreWin += sign;
      if (isRunner) s.RunnerCoreWin += sign;
    } else {
      s.Win += sign;
      if (isRunner) s.RunnerWin += sign;
    }
  };
  // A base id that occurs twice in the deck moves its card's count by two. The floor keeps
  // UseCount from going below 0 on a revert.
  auto cards = [used](UserDB& u, int sign) {
    for (int64_t id : used)
      for (CardDB& card : u.Cards)
        if (card.CardId == id) card.UseCount = std::max<int64_t>(0, card.UseCount + sign);
  };
  // How many cores were really added is known only after AddRewardCore has run, so the difference
  // is shared with the revert. If the count goes from 8 to 10 for a coreCount of 5, the revert
  // takes back 2.
  auto cores = std::make_shared<int32_t>(0);
  account_.ApplyUserChange(
      [=](UserDB& u) {
        const int32_t before = u.Inventory.MyDailyReward.MyGetCoreCount;
        u.Inventory.AddRewardCore(coreCount, coreMax);
        *cores = u.Inventory.MyDailyReward.MyGetCoreCount - before;
        counters(u.Statistic, 1);
        cards(u, 1);
      },
      [=](UserDB& u) {
        u.Inventory.MyDailyReward.MyGetCoreCount -= *cores;
        counters(u.Statistic, -1);
        cards(u, -1);
      },
      nullptr);
}

int AccountMatchRecords::CharacterLevel() const {
  const NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(account_.character.num);
  return record ? record->Level.Level : 1;
}

void AccountMatchRecords::ApplyScore(int score) {
  NetworkBE::CharacterDB* record = account_.GetMyCharacterDB(account_.character.num);
  if (!record) {
    Debugb::Warn("[match] no record of the selected character: score change not kept");
    return;
  }
  // The score stops at 0: a score of 20 with a change of -30 becomes 0, not -10.
  record->Score = std::max(0, record->Score + score);
  if (writer_) writer_->UpdateCharacterDB(*record, nullptr);
}

int AccountMatchRecords::RewardPackageCount() const {
  return static_cast<int>(account_.User().Inventory.Rewards.size());
}

std::optional<int64_t> AccountMatchRecords::VictoryRewardId() const {
  if (!meta_.RewardCheck) return std::nullopt;
  const RewardCheckData* row = meta_.RewardCheck->GetMyVictoryReward(CharacterLevel());
  if (!row) return std::nullopt;
  return row->num;
}

void AccountMatchRecords::AddRewardPackage(int64_t instanceId, ThemaType thema, int64_t rewardId) {
  RewardPackageDB package;
  package.InstantId = instanceId;
  package.RewardId = rewardId;
  package.Type = RewardType::RewardBox;
  package.IsNew = true;
  package.ReceiveThemaType = thema;
  account_.ApplyUserChange([package](UserDB& u) { u.Inventory.AddPackage(package); },
                           [instanceId](UserDB& u) {
                             // The package is looked up again by its id, so the revert does
                             // nothing if it is already gone.
                             if (const RewardPackageDB* p = u.Inventory.GetPackage(instanceId))
                               u.Inventory.RemovePackage(p);
                           },
                           nullptr);
}

int AccountMatchRecords::AccountLevel() const { return account_.User().Level.Level; }

bool AccountMatchRecords::IsBronzeClass() const { return account_.User().MyClass == ClassType::Bronze; }

void AccountMatchRecords::GainExp(int exp) {
  // Notes whether the experience moved at all, so that the revert does not subtract points that
  // were never added.
  auto applied = std::make_shared<bool>(false);
  account_.ApplyUserChange(
      [this, exp, applied](UserDB& u) {
        const int64_t before = u.Level.Exp;
        account_.AccountExpUp(exp);
        *applied = u.Level.Exp != before;
      },
      [exp, applied](UserDB& u) {
        if (*applied) u.Level.Exp -= exp;
      },
      nullptr);
}

void AccountMatchRecords::GainCoins(int coins) { account_.AddCoin(coins, nullptr); }

ThemaType AccountMatchRecords::SelectedThema() const { return account_.character.thema; }
