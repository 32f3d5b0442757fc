#pragma once
// One shop item: a row of the shop chart and the record of a daily offer.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "client/data/chart_enums.h"
#include "client/data/enums.h"

struct ShopData {
  UsedState used = UsedState::None;
  int64_t num = 0;
  std::string name;
  ItemCategory itemCategory = ItemCategory::None;
  ItemType itemType = ItemType::None;
  int32_t price = 0;
  float saleRate = 0;  // three float columns no rule reads; they hold their places
  float bonusRate = 0;
  float sortWeight = 0;
  PriceType priceType = PriceType::None;
  int32_t amount = 0;
  std::string chanceName;
  std::string spriteName;
  std::string desc;  // a text column no rule reads

  int64_t instanceID = 0;  // daily offers only; not a chart column
};

void to_json(nlohmann::ordered_json& j, const ShopData& s);
void from_json(const nlohmann::ordered_json& j, ShopData& s);
