#pragma once
// The skill chart: one row per skill, looked up by id. A later skill chart replaces the
// earlier one (the list is emptied before the conversion).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "client/data/base_meta_data.h"
#include "client/data/records.h"

class SkillMetaData : public BaseMetaData {
 public:
  void Clear() override { skills_.clear(); }
  std::vector<SkillData> LoadChart(const nlohmann::json& chart);

  const std::vector<SkillData>& Skills() const { return skills_; }
  const SkillData* Get(int64_t id) const;
  // Every row of each id, in list order (a repeated id gives its row again).
  std::vector<const SkillData*> Get(const std::vector<int64_t>& ids) const;
  bool IsProductBar(int64_t id) const;
  int32_t GetPowerType(int64_t id) const;

 private:
  std::vector<SkillData> skills_;
};
