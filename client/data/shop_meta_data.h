#pragma once
// The shop chart: items on sale, FALSE and REMOVE rows dropped.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "client/data/base_meta_data.h"
#include "client/data/shop_data.h"

class ShopMetaData : public BaseMetaData {
 public:
  ShopMetaData() { Init(); }
  void Init() override { items_.clear(); }
  void Clear() override { items_.clear(); }
  // Appends; an item whose id an earlier load already holds replaces it (no duplicates when the
  // charts are loaded again without Clear).
  std::vector<ShopData> LoadChart(const nlohmann::json& chart);

  const ShopData* Get(int64_t id) const;
  std::vector<ShopData> GetAll(bool onlyDefault) const;
  const std::vector<ShopData>& Items() const { return items_; }

 private:
  std::vector<ShopData> items_;
};
