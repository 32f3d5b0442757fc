/*
 * Converts shop chart JSON through one column table and merges the rows by num into items_, which
 * the lookups read. A num already held is overwritten where it stands, a new one goes to the end.
 * The caller gets the converted rows back, with the FALSE and REMOVE rows that the list skips.
 */
#include "client/data/shop_meta_data.h"

#include <unordered_map>

#include "client/data/chart_row.h"

namespace {

const ChartSchema<ShopData>& Schema() {
  static const ChartSchema<ShopData> schema = {
      Column<&ShopData::used>("used"),           Column<&ShopData::num>("num"),
      Column<&ShopData::name>("name"),           Column<&ShopData::itemCategory>("itemCategory"),
      Column<&ShopData::itemType>("itemType"),   Column<&ShopData::price>("price"),
      Column<&ShopData::saleRate>("saleRate"),       Column<&ShopData::bonusRate>("bonusRate"),
      Column<&ShopData::sortWeight>("sortWeight"),       Column<&ShopData::priceType>("priceType"),
      Column<&ShopData::amount>("amount"),       Column<&ShopData::chanceName>("chanceName"),
      Column<&ShopData::spriteName>("spriteName"), Column<&ShopData::desc>("desc"),
  };
  return schema;
}

}  // namespace

std::vector<ShopData> ShopMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, Schema(), "ShopMetaCSV");
  std::unordered_map<int64_t, size_t> earlier;
  // Indexes what earlier loads left, before this chart adds to it. With nums 5 and 8 held, a row 8
  // overwrites slot 1 and a row 9 is appended.
  for (size_t i = 0; i < items_.size(); ++i) earlier.emplace(items_[i].num, i);
  for (const auto& row : rows) {
    if (row.used == UsedState::FALSE || row.used == UsedState::REMOVE) continue;
    auto it = earlier.find(row.num);
    if (it != earlier.end()) {
      items_[it->second] = row;
    } else {
      items_.push_back(row);
    }
  }
  return rows;
}

// Points into items_, so the result must not be kept across a LoadChart or Clear.
const ShopData* ShopMetaData::Get(int64_t id) const {
  for (const auto& item : items_) {
    if (item.num == id) return &item;
  }
  return nullptr;
}

std::vector<ShopData> ShopMetaData::GetAll(bool onlyDefault) const {
  if (!onlyDefault) return items_;
  std::vector<ShopData> out;
  for (const auto& item : items_) {
    if (item.used == UsedState::DEFAULT) out.push_back(item);
  }
  return out;
}
