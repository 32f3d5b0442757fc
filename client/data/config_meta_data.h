#pragma once
// The configuration chart: key to value text. Readers look keys up when they need them; a
// missing or unreadable number reads 0 (logged), never an error.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/data/base_meta_data.h"
#include "client/data/chart_row.h"

struct StringData {
  std::string num;   // the key
  std::string text;  // the value
};

class ConfigMetaData : public BaseMetaData {
 public:
  void Clear() override;
  // Replaces the map. A duplicate key fails the load and keeps the previous map.
  std::vector<StringData> LoadChart(const nlohmann::json& chart);

  std::optional<std::string> Get(std::string_view key) const;
  // Whether the chart has the key, without logging: for readers that probe a numbered run of
  // keys, where the first missing one ends the run.
  bool Has(std::string_view key) const { return dictConfigMetaData_.count(std::string(key)) != 0; }
  int32_t GetInt(std::string_view key) const;
  int64_t GetLong(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  float GetFloat(std::string_view key) const;                  // 0 when missing or unreadable
  std::vector<int64_t> GetIdList(std::string_view key) const;  // empty when missing or unreadable
  std::vector<std::string> GetContains(std::string_view part) const;
  // The older text path: tab-separated Id/Value rows replace the map. A text that gives no
  // rows, does not read or repeats a key is logged and the map kept (defined in
  // chart_text_path.cpp).
  bool DownloadMeta(std::string_view text);

  size_t Count() const { return order_.size(); }

 private:
  std::unordered_map<std::string, std::string> dictConfigMetaData_;
  std::vector<std::string> order_;  // keys in row order
};
