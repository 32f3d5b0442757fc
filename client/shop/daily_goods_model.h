#pragma once
// The shop's three offers of the day: offer 0 is free (gold, dia or card experience), offers 1
// and 2 sell card experience for gold. They are rolled on the device, kept in the user record
// with the day's stamp and the offers bought today, and rolled again once the local day is over:
// at start, or when the midnight countdown passes zero while the lobby stays open.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/data/backend_records.h"
#include "client/data/const.h"
#include "client/data/shop_data.h"
#include "client/shop/random_box_roll.h"
#include "client/shop/time_limit.h"
#include "platform/engine/lifetime.h"
#include "platform/rx/reactive_property.h"

class AccountData;
class MetaDataManager;
struct RandomBoxData;

class DailyGoodsModel {
 public:
  static constexpr int FREE = 0;
  // Asks the server for now; the answer (nullopt on failure) comes in a later frame.
  using AskServerTime = std::function<void(std::function<void(std::optional<Const::SystemTime>)>)>;

  DailyGoodsModel(MetaDataManager& meta, AccountData& account, RandomBoxDraws draws, int localOffsetSeconds);

  // Takes the record, starts the midnight countdown (ending with `owner`) and makes sure the
  // day's offers exist.
  void Init(Const::SystemTime now, engine::Lifetime owner, AskServerTime askServer);
  void CreateDailyGoods(Const::SystemTime now);
  bool IsBoughtDailyGoods(int64_t instanceID) const;
  void LanguageUpdate();

  const std::vector<ShopData>& Offers() const { return dailyGoodsList; }
  TimeLimitDaily& Timer() { return timeCheck; }
  rx::ReactiveProperty<bool> isResetDailyGoods{false};

  // The rules, open for tests. A draw is 0..100 with both ends.
  static GradeType GetRandomGrade(const RandomBoxData& box, bool free, const MetaDataManager& meta, float draw);
  // Gold per experience point by grade; -1 for any other grade.
  static int32_t GetCardPrice(GradeType grade, const MetaDataManager& meta);
  std::optional<ShopData> GetDailyGood(RewardType kind, int64_t instanceID);
  // The card and its experience points of a card offer of the grade; nullopt when no card of
  // the grade is in the collection.
  std::optional<RewardElementDB> GetCardDailyGoods(const RandomBoxData& box, GradeType grade);
  // Offer i gets base + i; the base is the local time in milliseconds, cut to 31 bits.
  static int64_t InstanceBase(Const::SystemTime utc, int localOffsetSeconds);

 private:
  std::string NameOf(const ShopData& offer) const;

  MetaDataManager& meta_;
  AccountData& account_;
  RandomBoxDraws draws_;
  int offset_;
  TimeLimitDaily timeCheck;
  std::vector<ShopData> dailyGoodsList;
  AskServerTime askServer_;
  bool asking_ = false;  // one server-time request at a time for the countdown
  rx::Disposable watch_;
};
