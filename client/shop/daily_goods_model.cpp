/*
 * Fills the shop with up to three daily offers and renews them when their time runs out. Init
 * reuses the offers in the user record or draws new ones, then watches the countdown and asks the
 * server for the time once it drops below zero. CreateDailyGoods draws each offer through
 * GetDailyGood, which goes from the account's level and class to a reward row, from there to a
 * random box, and then to coins, dia or a card. The result is held both in dailyGoodsList and in
 * the user record.
 */
#include "client/shop/daily_goods_model.h"

#include <chrono>

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/level_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/shop/time_rules.h"

DailyGoodsModel::DailyGoodsModel(MetaDataManager& meta, AccountData& account, RandomBoxDraws draws, int localOffsetSeconds)
    : meta_(meta), account_(account), draws_(std::move(draws)), offset_(localOffsetSeconds), timeCheck(localOffsetSeconds) {}

// Folds the shifted time in milliseconds into 32 signed bits and drops the sign. For 3,000,000,000
// ms, low is -1,294,967,296 and the base is 1,294,967,296. The value is widened before it is
// negated because the lowest 32-bit number has no positive counterpart in 32 bits.
int64_t DailyGoodsModel::InstanceBase(Const::SystemTime utc, int localOffsetSeconds) {
  using namespace std::chrono;
  const int64_t ms = duration_cast<milliseconds>((utc + seconds(localOffsetSeconds)).time_since_epoch()).count();
  const auto low = static_cast<int32_t>(static_cast<uint32_t>(ms & 0xffffffff));
  return low < 0 ? -static_cast<int64_t>(low) : low;
}

void DailyGoodsModel::Init(Const::SystemTime now, engine::Lifetime owner, AskServerTime askServer) {
  askServer_ = std::move(askServer);
  const DailyGoods& record = account_.user().DailyGoods;
  timeCheck.Init(0, owner);
  timeCheck.CheckLeftTime(now);
  const bool over = !record.checkTime.empty() && timeCheck.CheckOverTime(record.checkTime, now) > 0;
  // A record with an empty checkTime does not count as run out, so it is renewed only when it
  // holds no offers.
  if (over || !record.HaveMyTodayDailyGoods()) {
    CreateDailyGoods(now);
  } else {
    dailyGoodsList = record.GetMyTodayDailyGoods();
  }
  // Drops the watch of an earlier Init, so a repeated call does not leave two.
  watch_.Dispose();
  watch_ = timeCheck.LeftSec.Subscribe([this](const int32_t& left) {
    // The asking_ flag keeps further negative values from sending more requests while one is open.
    // A reply without a time only clears it, so the next negative value asks again.
    if (left >= 0 || asking_ || !askServer_) return;
    asking_ = true;
    askServer_([this](std::optional<Const::SystemTime> at) {
      asking_ = false;
      if (at) CreateDailyGoods(*at);
    });
  });
}

void DailyGoodsModel::CreateDailyGoods(Const::SystemTime now) {
  std::vector<ShopData> offers;
  const int64_t base = InstanceBase(now, offset_);
  for (int i = 0; i < 3; ++i) {
    // A slot that yields nothing is left out, but the others keep their ids: with base 1000 and
    // the middle one missing, they are 1000 and 1002.
    auto offer = GetDailyGood(i == FREE ? RewardType::DailyGoodsFree : RewardType::DailyGoods, base + i);
    if (offer) offers.push_back(*offer);
  }
  // Copied here because the next line moves offers into the record, after which the vector can't
  // be relied on.
  dailyGoodsList = offers;
  account_.user().DailyGoods.SetMyTodayDailyGoods(now, std::move(offers));
  // Raised after the list and the record are filled, so subscribers find the new offers.
  isResetDailyGoods.SetValue(true);
  account_.UpdateUserDB();
  timeCheck.CheckLeftTime(now);
}

bool DailyGoodsModel::IsBoughtDailyGoods(int64_t instanceID) const {
  for (int64_t id : account_.user().DailyGoods.GetMyBuyDailyGoodsList())
    if (id == instanceID) return true;
  return false;
}

std::string DailyGoodsModel::NameOf(const ShopData& offer) const {
  // The currencies are settled first because their num holds an instance id, which must not be
  // looked up as a card.
  if (offer.itemType == ItemType::Coin) return StrMeta::Get("GOLD");
  if (offer.itemType == ItemType::Dia) return StrMeta::Get("DIA");
  const CardData* card = meta_.Card ? meta_.Card->Get(offer.num) : nullptr;
  return card ? card->name : "";
}

void DailyGoodsModel::LanguageUpdate() {
  for (ShopData& offer : dailyGoodsList) offer.name = NameOf(offer);
}

// Compares r with cumulative limits, not separate shares. With limits 700, 900 and 980, a roll of
// 750 is Rare, 950 Epic and 990 Legendary. If the box has Rare but no Epic, 990 gives Rare; if it
// has no Rare, every roll up to 1000 gives Common.
GradeType DailyGoodsModel::GetRandomGrade(const RandomBoxData& box, bool free, const MetaDataManager& meta, float r) {
  const ConfigMetaData& c = *meta.Config;
  const char* common = free ? "DAILY_GOODS_FREE_CARD_COMMON" : "DAILY_GOOD_PERCENT_COMMON";
  const char* rare = free ? "DAILY_GOODS_FREE_CARD_RARE" : "DAILY_GOOD_PERCENT_RARE";
  const char* epic = free ? "DAILY_GOODS_FREE_CARD_EPIC" : "DAILY_GOOD_PERCENT_EPIC";
  const float a = box.Rare > 0 ? c.GetFloat(common) : 1000.f;
  const float b = box.Rare > 0 ? c.GetFloat(rare) : 0.f;
  const float cc = box.Epic > 0 ? c.GetFloat(epic) : 0.f;
  if (r <= a) return GradeType::Common;
  if (box.Epic > 0 ? r <= b : r <= 1000.f) return GradeType::Rare;
  if (r <= cc) return GradeType::Epic;
  return GradeType::Legendary;
}

// The price of a single card; -1 marks a grade without one, and GetDailyGood charges 0 for it.
int32_t DailyGoodsModel::GetCardPrice(GradeType grade, const MetaDataManager& meta) {
  switch (grade) {
    case GradeType::Common: return meta.Config->GetInt("DAILY_GOOD_PRICE_COMMON");
    case GradeType::Rare: return meta.Config->GetInt("DAILY_GOOD_PRICE_RARE");
    case GradeType::Epic: return meta.Config->GetInt("DAILY_GOOD_PRICE_EPIC");
    case GradeType::Legendary: return meta.Config->GetInt("DAILY_GOOD_PRICE_LEGENDARY");
    default: return -1;
  }
}

std::optional<RewardElementDB> DailyGoodsModel::GetCardDailyGoods(const RandomBoxData& box, GradeType grade) {
  std::vector<const CardData*> pool;
  for (const CardData* card : meta_.Card->GetDefaultAllCards(true))
    if (card->grade == grade) pool.push_back(card);
  // Leaves before the draw, since an empty pool has no valid index to pick.
  if (pool.empty()) return std::nullopt;
  // The second argument is the pool size, so pick has to stay below it. The range helper adds 1
  // for the same reason: 2 to 4 becomes pick(2, 5). A reversed range such as 5 to 0 gives 5
  // without a draw.
  const CardData* card = pool[static_cast<size_t>(draws_.pick(0, static_cast<int>(pool.size())))];
  // Both bounds of a grade's range are included.
  auto between = [this](int32_t lo, int32_t hi) { return hi < lo ? lo : draws_.pick(lo, hi + 1); };
  int64_t amount = 0;
  switch (grade) {
    case GradeType::Common: amount = between(box.Common, box.CommonMax); break;
    case GradeType::Rare: amount = between(box.Rare, box.RareMax); break;
    case GradeType::Epic: amount = between(box.Epic, box.EpicMax); break;
    case GradeType::Legendary: amount = 1; break;
    default: break;
  }
  return RewardElementDB{card->num, RewardType::Card, amount, {}};
}

std::optional<ShopData> DailyGoodsModel::GetDailyGood(RewardType kind, int64_t instanceID) {
  const UserDB& user = account_.user();
  const RewardCheckData* row =
      meta_.RewardCheck ? meta_.RewardCheck->GetMyDailyGoodsReward(user.Level.Level, user.MyClass, kind) : nullptr;
  // Each link can be absent: a chart, the row for this level and class, or its box. The null
  // carries through to the single test below.
  const RandomBoxData* box = row && meta_.RandomBox ? meta_.RandomBox->GetData(row->rewardName) : nullptr;
  if (!box) {
    Debugb::Warn("[Shop] no daily offer row for this account");
    return std::nullopt;
  }
  ShopData offer;
  offer.used = UsedState::DEFAULT;
  offer.itemCategory = ItemCategory::Daily;
  offer.priceType = PriceType::Coin;
  offer.instanceID = instanceID;
  const bool free = kind == RewardType::DailyGoodsFree;
  // Drawn for paid offers too, though only free ones use it; moving it into the free branch would
  // shift the later draws of a seeded source.
  const float r = draws_.percent();
  const ConfigMetaData& c = *meta_.Config;
  // These limits are cumulative as well: with 300 for gold and 400 for dia, a roll of 350 gives
  // dia and anything above 400 falls through to a card.
  if (free && r <= c.GetFloat("DAILY_GOODS_FREE_PERCENT_GOLD")) {
    offer.itemType = ItemType::Coin;
    offer.num = instanceID;
    offer.amount = draws_.pick(box->CoinMin, box->CoinMax);
    offer.spriteName = "shop_coin_1";
  } else if (free && r <= c.GetFloat("DAILY_GOODS_FREE_PERCENT_DIA")) {
    offer.itemType = ItemType::Dia;
    offer.num = instanceID;
    offer.amount = draws_.pick(box->DiaMin, box->DiaMax);
    offer.spriteName = "shop_diamond_1";
  } else {
    // Needs a fresh roll, because for a free offer r is already known to lie above the gold and
    // dia limits, and reusing it would skew the grade.
    const GradeType grade = GetRandomGrade(*box, free, meta_, draws_.percent());
    auto card = GetCardDailyGoods(*box, grade);
    if (!card) {
      Debugb::Warn("[Shop] no card of the offer's grade in the collection");
      return std::nullopt;
    }
    offer.itemType = ItemType::CardPack;
    offer.num = card->RewardId;
    offer.amount = static_cast<int32_t>(card->Amount);
    const int32_t unit = GetCardPrice(grade, meta_);
    // The price covers the whole pack, so 3 cards at 50 each cost 150.
    offer.price = free ? 0 : (unit < 0 ? 0 : offer.amount * unit);
    offer.spriteName = CardMetaData::GetCardSpritePath(card->RewardId, false);
  }
  offer.name = NameOf(offer);
  return offer;
}
