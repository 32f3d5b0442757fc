/*
 * Turns a purchase or a box opening into a pair of functions, apply and revert, and hands them to
 * the account with a callback for the write's answer. BuyItem checks the offer and either builds
 * the change itself or passes boxes on to OpenBox; OpenVictoryBox adds the package's removal and
 * also ends in OpenBox. Refusals are returned before anything in the user record is touched. A
 * returned Done means only that the change was handed over; the callback later brings Done or
 * WriteFailed.
 */
#include "client/shop/shop_purchase.h"

#include <algorithm>
#include <memory>

#include "client/data/account_data.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/shop/reward_change.h"

bool ShopPurchase::IsBox(ItemType type) {
  return type == ItemType::NormalBox || type == ItemType::RunnerBox || type == ItemType::DemonBox ||
         type == ItemType::RewardBox;
}

// Busy gives an empty id just as Done does, so a caller cannot tell the two apart by the text and
// must look at the result itself.
std::string ShopPurchase::MessageId(Result r) {
  switch (r) {
    case Result::NotEnoughGold: return "MSG_NOT_ENOUGH_COIN";
    case Result::NotEnoughDia: return "MSG_NOT_ENOUGH_DIA";
    case Result::AlreadyBought: return "MSG_DAILY_GOODS_ALREADY_BUY";
    case Result::NotForSale: return "MSG_SHOP_NOT_FOR_SALE";
    case Result::NoCard: return "MSG_SHOP_NOT_FOR_SALE";
    case Result::NoBox: return "MSG_SHOP_BOX_EMPTY";
    case Result::WriteFailed: return "MSG_SERVER_ERR_NOT_CONNECTED";
    case Result::Busy:
    case Result::Done: return "";
  }
  return "";
}

// The order of the checks decides which refusal is seen: a daily offer already bought reports that
// even when the balance is also too low. A free item still needs Coin or Dia as its price type.
ShopPurchase::Result ShopPurchase::BuyItem(const ShopData& item, Done done) {
  if (item.priceType != PriceType::Coin && item.priceType != PriceType::Dia) return Result::NotForSale;
  const bool daily = item.itemCategory == ItemCategory::Daily;
  UserDB& user = account_.user();
  const auto& bought = user.DailyGoods.myBuyDailyGoodsList;
  const bool listed = daily;  // only the day's offers carry instance ids
  if (listed && std::find(bought.begin(), bought.end(), item.instanceID) != bought.end()) return Result::AlreadyBought;
  if (account_.SpendMustWait(item.price)) return Result::Busy;
  PriceChange price(item.priceType, item.price);
  if (!price.Affordable(user)) return item.priceType == PriceType::Coin ? Result::NotEnoughGold : Result::NotEnoughDia;

  Extra extra;
  if (listed) {
    const int64_t id = item.instanceID;
    // The id is captured by value because these functions can run after the caller's item is gone.
    extra.apply = [id](UserDB& u) { u.DailyGoods.myBuyDailyGoodsList.push_back(id); };
    extra.revert = [id](UserDB& u) {
      auto& list = u.DailyGoods.myBuyDailyGoodsList;
      // Takes out one entry at most and accepts that the id may be missing.
      if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
    };
  }
  // Boxes leave here, with the daily bookkeeping in extra; OpenBox repeats the wait and balance
  // checks for its other callers.
  if (IsBox(item.itemType)) return OpenBox(item.chanceName, ThemaType::None, item.priceType, item.price, extra, done);

  RewardElementDB given;
  given.Amount = item.amount;
  switch (item.itemType) {
    case ItemType::Coin: given.RewardType = RewardType::Coin; break;
    case ItemType::Dia: given.RewardType = RewardType::FreeDia; break;
    case ItemType::CardPack:
      // Checked before the change is built, so a card pack without a card record costs nothing.
      if (!account_.GetMyCardDB(item.num)) return Result::NoCard;
      given.RewardType = RewardType::Card;
      given.RewardId = item.num;
      break;
    default: return Result::NotForSale;
  }
  if (item.amount <= 0) return Result::NotForSale;
  // Dia bought with gold is paid dia; the day's free offer gives free dia.
  const bool paidDia = item.itemType == ItemType::Dia && item.price > 0;
  // Exactly one of the two carries paid dia or the gift. A dia item of amount 50 with a price
  // above 0 gives an empty gift and paid 50; at price 0 it gives a gift of 50 free dia and paid 0.
  const RewardChange gift = paidDia ? RewardChange{} : RewardChange::Of(user, {given});
  const int32_t paid = paidDia ? item.amount : 0;
  // Apply and revert share one PriceChange through this pointer; captured by value, each would
  // work on its own copy.
  auto cost = std::make_shared<PriceChange>(price);
  const std::vector<RewardElementDB> rewards{given};
  account_.ApplyUserChange(
      [cost, gift, paid, extra](UserDB& u) {
        cost->Apply(u);
        gift.Apply(u);
        u.Inventory.AddDiamond(paid, false);
        if (extra.apply) extra.apply(u);
      },
      [cost, gift, paid, extra](UserDB& u) {
        cost->Revert(u);
        gift.Revert(u);
        u.Inventory.RemoveDiamond(paid, false);
        if (extra.revert) extra.revert(u);
      },
      [done, rewards](bool ok) {
        if (done) done(ok ? Result::Done : Result::WriteFailed, rewards);
      });
  return Result::Done;
}

ShopPurchase::Result ShopPurchase::OpenBox(const std::string& boxName, ThemaType theme, PriceType priceType,
                                           int32_t price, Extra extra, Done done) {
  const RandomBoxData* box = meta_.RandomBox ? meta_.RandomBox->GetData(boxName) : nullptr;
  if (!box || !meta_.Card) {
    Debugb::Warn("[Shop] no random box named '" + boxName + "'");
    return Result::NoBox;
  }
  // Rolled before the price checks, so an empty roll is refused without a charge. A refusal
  // further down discards this roll, and the next call rolls again.
  auto rolled = RandomBoxResult(*box, theme, *meta_.Card, draws_);
  if (!rolled || rolled->empty()) {
    Debugb::Warn("[Shop] random box '" + boxName + "' has nothing to give");
    return Result::NoBox;
  }
  // The price type matters only when there is a price; a free box passes with any type.
  if (price > 0 && priceType != PriceType::Coin && priceType != PriceType::Dia) return Result::NotForSale;
  if (account_.SpendMustWait(price)) return Result::Busy;
  auto cost = std::make_shared<PriceChange>(priceType, price);
  if (!cost->Affordable(account_.user())) return priceType == PriceType::Coin ? Result::NotEnoughGold : Result::NotEnoughDia;
  const RewardChange gift = RewardChange::Of(account_.user(), *rolled);
  // Must follow the line that builds gift, because the move empties the rolled list that gift is
  // built from.
  std::vector<RewardElementDB> rewards = std::move(*rolled);
  account_.ApplyUserChange(
      [cost, gift, extra](UserDB& u) {
        cost->Apply(u);
        gift.Apply(u);
        if (extra.apply) extra.apply(u);
      },
      [cost, gift, extra](UserDB& u) {
        cost->Revert(u);
        gift.Revert(u);
        if (extra.revert) extra.revert(u);
      },
      [done, rewards](bool ok) {
        if (done) done(ok ? Result::Done : Result::WriteFailed, rewards);
      });
  return Result::Done;
}

ShopPurchase::Result ShopPurchase::OpenVictoryBox(int64_t instantId, const std::string& boxName, int32_t diaPrice,
                                                  Done done) {
  RewardPackageDB* package = account_.user().Inventory.GetPackage(instantId);
  if (!package) return Result::NoBox;
  // A full copy, since the pointer refers to the inventory's own entry and the revert needs the
  // contents after that entry is removed.
  const RewardPackageDB kept = *package;
  Extra extra;
  // Looks the package up again by id when the change is applied, so no pointer into the inventory
  // is kept.
  extra.apply = [instantId](UserDB& u) { u.Inventory.RemovePackage(u.Inventory.GetPackage(instantId)); };
  extra.revert = [kept](UserDB& u) {
    // Puts the package back only if its id is absent, so a revert cannot leave it there twice.
    if (!u.Inventory.GetPackage(kept.InstantId)) u.Inventory.AddPackage(kept);
  };
  return OpenBox(boxName, kept.ReceiveThemaType, PriceType::Dia, diaPrice, extra, done);
}
