/*
 * Works out what a reward list or a price does to a user record, and applies or takes back that
 * change. RewardChange::Of only reads the record and totals the rewards; Apply and Revert then
 * replay the same totals. PriceChange must be applied before it is reverted, because Apply records
 * how the dia was spent. Neither saves the record; that is left to the caller.
 */
#include "client/shop/reward_change.h"

#include <limits>

#include "client/data/debugb.h"

namespace {
// The limit is half the int32 range, 1073741823, so two amounts that pass still add up within
// int32.
bool FitsCurrency(int64_t amount) { return amount >= 0 && amount <= std::numeric_limits<int32_t>::max() / 2; }
}  // namespace

RewardChange RewardChange::Of(const UserDB& user, const std::vector<RewardElementDB>& rewards) {
  RewardChange c;
  for (const RewardElementDB& e : rewards) {
    switch (e.RewardType) {
      case RewardType::Coin:
      case RewardType::FreeDia: {
        int32_t& into = e.RewardType == RewardType::Coin ? c.coin : c.freeDia;
        // The amount is checked alone first, then with the running total, which is summed in 64
        // bits. A reward that fails is logged and left out while the rest of the list still
        // counts.
        if (!FitsCurrency(e.Amount) || !FitsCurrency(static_cast<int64_t>(into) + e.Amount)) {
          Debugb::Error("[Shop] reward amount out of range: " + std::to_string(e.Amount));
          break;
        }
        into += static_cast<int32_t>(e.Amount);
        break;
      }
      case RewardType::Card: {
        bool owned = false;
        for (const CardDB& card : user.Cards) owned = owned || card.CardId == e.RewardId;
        // Duplicate rewards for one card stay separate entries; Apply and Revert both walk all of
        // them, so the totals match.
        if (owned && e.Amount > 0) c.cardExp.emplace_back(e.RewardId, e.Amount);
        break;
      }
      default: break;
    }
  }
  return c;
}

void RewardChange::Apply(UserDB& user) const {
  user.Inventory.AddCoin(coin);
  user.Inventory.AddDiamond(freeDia, true);
  for (const auto& [id, exp] : cardExp)
    for (CardDB& card : user.Cards)
      if (card.CardId == id) card.IncreaseExp(exp);
}

void RewardChange::Revert(UserDB& user) const {
  user.Inventory.RemoveCoin(coin);
  user.Inventory.RemoveDiamond(freeDia, true);
  // Experience is subtracted per entry, the counterpart of the IncreaseExp calls in Apply.
  for (const auto& [id, exp] : cardExp)
    for (CardDB& card : user.Cards)
      if (card.CardId == id) card.Level.Exp -= exp;
}

bool PriceChange::Affordable(const UserDB& user) const {
  switch (type_) {
    case PriceType::Coin: return user.Inventory.GetCoin() >= price_;
    case PriceType::Dia: return user.Inventory.GetDiamond() >= price_;
    // A price in any other currency can be met only when it is zero; Apply and Revert do nothing
    // for such types.
    default: return price_ == 0;
  }
}

void PriceChange::Apply(UserDB& user) {
  if (price_ == 0) return;
  if (type_ == PriceType::Coin) user.Inventory.RemoveCoin(price_);
  // UseDiamond fills in spend_ with the split, which Revert hands back to ReCallDiamond. This is
  // why Apply is not const.
  if (type_ == PriceType::Dia) user.Inventory.UseDiamond(price_, &spend_);
}

void PriceChange::Revert(UserDB& user) const {
  if (price_ == 0) return;
  if (type_ == PriceType::Coin) user.Inventory.AddCoin(price_);
  if (type_ == PriceType::Dia) user.Inventory.ReCallDiamond(spend_);
}
