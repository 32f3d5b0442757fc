#pragma once
// Every purchase of the shop and every box the lobby opens, each as one change of the user
// record with one write: the price, what it gives (coins, dia, card experience, a box's rolled
// rewards) and its bookkeeping (the day's bought list, a removed package, a spent count) are
// applied together and all taken back when the write fails. Nothing is charged for what cannot
// be given: a box is rolled before anything is paid, a card pack needs the card's record, and
// item types the shop does not sell are refused. A purchase that costs something waits for the
// answers to the user writes before it (Busy): currency credited by a write still unanswered is
// not spent, so a refused credit can never leave a balance below zero.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/data/backend_records.h"
#include "client/data/shop_data.h"
#include "client/shop/random_box_roll.h"

class AccountData;
class MetaDataManager;

class ShopPurchase {
 public:
  enum class Result { Done, NotEnoughGold, NotEnoughDia, AlreadyBought, NotForSale, NoCard, NoBox, WriteFailed, Busy };
  // The result and, for a box, what it gave (the reveal shows it once the write succeeded).
  using Done = std::function<void(Result, const std::vector<RewardElementDB>&)>;
  // Joins an operation's own bookkeeping to the same change.
  struct Extra {
    std::function<void(UserDB&)> apply;
    std::function<void(UserDB&)> revert;
  };

  ShopPurchase(MetaDataManager& meta, AccountData& account, RandomBoxDraws draws = RandomBoxDraws::Game())
      : meta_(meta), account_(account), draws_(std::move(draws)) {}

  // The confirmation window's buy. A refusal returns at once (done is not called); otherwise
  // done runs when the write is answered.
  Result BuyItem(const ShopData& item, Done done);
  // Rolls the named box for the theme, then pays `price` in `priceType` and gives the rewards
  // in one write, with `extra` in the same change.
  Result OpenBox(const std::string& boxName, ThemaType theme, PriceType priceType, int32_t price, Extra extra, Done done);
  // A victory box paid off (price 0 once its timer ended): the package leaves the inventory
  // in the same write that gives its rewards.
  Result OpenVictoryBox(int64_t instantId, const std::string& boxName, int32_t diaPrice, Done done);

  // The message id of a refusal, "" for none.
  static std::string MessageId(Result r);
  // Whether buying the item opens a random box (revealed by the lobby).
  static bool IsBox(ItemType type);

 private:
  MetaDataManager& meta_;
  AccountData& account_;
  RandomBoxDraws draws_;
};
