#pragma once
// A box's rewards as one change of the user record: worked out once against the record as it
// stands (cards the account does not own are left out), then applied and taken back exactly,
// together with whatever else the same operation pays or removes.
#include <cstdint>
#include <utility>
#include <vector>

#include "client/data/backend_records.h"

struct RewardChange {
  int32_t coin = 0;
  int32_t freeDia = 0;
  std::vector<std::pair<int64_t, int64_t>> cardExp;  // card id, experience

  static RewardChange Of(const UserDB& user, const std::vector<RewardElementDB>& rewards);
  void Apply(UserDB& user) const;
  void Revert(UserDB& user) const;
};

// A price taken from the record inside one change; the dia split is kept so that taking it
// back returns exactly the free and paid dia spent.
class PriceChange {
 public:
  PriceChange(PriceType type, int32_t price) : type_(type), price_(price < 0 ? 0 : price) {}
  bool Affordable(const UserDB& user) const;
  void Apply(UserDB& user);
  void Revert(UserDB& user) const;

 private:
  PriceType type_;
  int32_t price_;
  DiamondSpend spend_;
};
