/*
 * Keeps the configuration chart as a map from key to text plus a list of its keys in row order,
 * and parses the text only when a typed getter asks for it. The typed getters go through Get, so a
 * missing key is logged there first and then turned into a fallback value. The map and the list
 * must hold the same keys, because GetContains walks the list and looks up each key in the map.
 */
#include "client/data/config_meta_data.h"

#include "client/data/debugb.h"
#include "client/data/records.h"

namespace {

const ChartSchema<StringData>& Schema() {
  static const ChartSchema<StringData> schema = {Column<&StringData::num>("num"), Column<&StringData::text>("text")};
  return schema;
}

}  // namespace

void ConfigMetaData::Clear() {
  dictConfigMetaData_.clear();
  order_.clear();
}

std::vector<StringData> ConfigMetaData::LoadChart(const nlohmann::json& chart) {
  auto rows = ConvertChart(&chart, Schema(), "StringMetaCSV");
  std::unordered_map<std::string, std::string> map;
  std::vector<std::string> order;
  // Both containers are filled as locals and moved in after the last row, so a duplicate found
  // halfway through throws before either member changes.
  for (const auto& row : rows) {
    if (!map.emplace(row.num, row.text).second) {
      throw ChartError("[ERR] LoadChart : StringMetaCSV duplicate key " + row.num);
    }
    order.push_back(row.num);
  }
  dictConfigMetaData_ = std::move(map);
  order_ = std::move(order);
  return rows;
}

std::optional<std::string> ConfigMetaData::Get(std::string_view key) const {
  auto it = dictConfigMetaData_.find(std::string(key));
  if (it == dictConfigMetaData_.end()) {
    Debugb::Warn("configData [" + std::string(key) + "] Not Found");
    return std::nullopt;
  }
  return it->second;
}

int32_t ConfigMetaData::GetInt(std::string_view key) const {
  auto text = Get(key);
  int32_t value = 0;
  // A missing key logs twice, the warning from Get and this error; text that does not convert logs
  // just the error.
  if (!text || !chart_cells::Convert(*text, value)) {
    Debugb::Error("[ERR] GetInt parsing " + std::string(key));
    return 0;
  }
  return value;
}

int64_t ConfigMetaData::GetLong(std::string_view key) const {
  auto text = Get(key);
  int64_t value = 0;
  if (!text || !chart_cells::Convert(*text, value)) {
    Debugb::Error("[ERR] GetLong parsing " + std::string(key));
    return 0;
  }
  return value;
}

bool ConfigMetaData::GetBool(std::string_view key) const {
  auto text = Get(key);
  // Only these two words are read, so "1" or "yes" logs an error and gives false.
  if (text) {
    if (enum_names_detail::EqualNoCase(*text, "true")) return true;
    if (enum_names_detail::EqualNoCase(*text, "false")) return false;
  }
  Debugb::Error("[ERR] GetBool parsing " + std::string(key));
  return false;
}

float ConfigMetaData::GetFloat(std::string_view key) const {
  auto text = Get(key);
  float value = 0;
  if (!text || !chart_cells::Convert(*text, value)) {
    Debugb::Error("[ERR] GetFloat parsing " + std::string(key));
    return 0;
  }
  return value;
}

std::vector<int64_t> ConfigMetaData::GetIdList(std::string_view key) const {
  auto text = Get(key);
  // An empty value is a valid empty list, so it logs no error.
  if (!text || text->empty()) return {};
  try {
    return ParseIdList(*text);
  } catch (const std::invalid_argument&) {
    Debugb::Error("[ERR] GetIdList parsing " + std::string(key));
    return {};
  }
}

std::vector<std::string> ConfigMetaData::GetContains(std::string_view part) const {
  std::vector<std::string> values;
  for (const auto& key : order_) {
    // The match is case-sensitive, and an empty part selects every value.
    if (key.find(part) != std::string::npos) values.push_back(dictConfigMetaData_.at(key));
  }
  return values;
}
