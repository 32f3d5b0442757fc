/*
 * Holds the skill chart and answers questions about a skill from its row. The single-id lookup
 * scans from the front, so the first row of a repeated num decides IsProductBar and GetPowerType.
 */
#include "client/data/skill_meta_data.h"

#include "client/data/chart_row.h"

namespace {

const ChartSchema<SkillData>& Schema() {
  static const ChartSchema<SkillData> schema = {
      Column<&SkillData::num>("num"),           Column<&SkillData::desc>("desc"),
      Column<&SkillData::skillType>("skillType"), Column<&SkillData::style>("style"),
      Column<&SkillData::amount>("amount"),     Column<&SkillData::credit>("credit"),
      Column<&SkillData::coolTime>("coolTime"), Column<&SkillData::remain>("remain"),
      Column<&SkillData::token>("token"),       Column<&SkillData::defaultToken>("defaultToken"),
      Column<&SkillData::tokenAdd>("tokenAdd"), Column<&SkillData::dice>("dice"),
      Column<&SkillData::defaultDice>("defaultDice"), Column<&SkillData::diceAdd>("diceAdd"),
  };
  return schema;
}

}  // namespace

std::vector<SkillData> SkillMetaData::LoadChart(const nlohmann::json& chart) {
  skills_.clear();
  auto rows = ConvertChart(&chart, Schema(), "SkillMetaCSV");
  skills_ = rows;
  return rows;
}

const SkillData* SkillMetaData::Get(int64_t id) const {
  for (const auto& s : skills_) {
    if (s.num == id) return &s;
  }
  return nullptr;
}

// Ids 2, 1 give the rows of 2, then those of 1; an unknown id adds nothing. The pointers last
// until skills_ next changes.
std::vector<const SkillData*> SkillMetaData::Get(const std::vector<int64_t>& ids) const {
  std::vector<const SkillData*> out;
  for (int64_t id : ids) {
    for (const auto& s : skills_) {
      if (s.num == id) out.push_back(&s);
    }
  }
  return out;
}

// A Tool counts when its style is 1, a Treasure when it has a cooldown; coolTime 0 gives false, as
// does an unknown id.
bool SkillMetaData::IsProductBar(int64_t id) const {
  const SkillData* s = Get(id);
  if (!s) return false;
  if (s->skillType == SkillType::Tool) return s->style == 1;
  if (s->skillType == SkillType::Treasure) return s->coolTime > 0;
  return false;
}

// Returns amount for an Element or Creature row of style 1; -1 covers other rows and unknown ids.
int32_t SkillMetaData::GetPowerType(int64_t id) const {
  const SkillData* s = Get(id);
  if (s && (s->skillType == SkillType::Element || s->skillType == SkillType::Creature) && s->style == 1) return s->amount;
  return -1;
}
