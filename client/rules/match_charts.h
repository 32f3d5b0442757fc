#pragma once
// The charts a match reads: the configuration numbers, the string table, the card and skill
// charts and the dialogue chart.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/data/dialogue_data.h"
#include "client/data/enums.h"
#include "client/data/records.h"

class MatchCharts {
 public:
  virtual ~MatchCharts() = default;
  // The configuration number under a key, 0 when missing.
  virtual int64_t ConfigNumber(std::string_view key) const = 0;
  // Whether the configuration has the key at all (no log when it does not).
  virtual bool HasConfig(std::string_view key) const = 0;
  // String table text of an id.
  virtual std::string Text(std::string_view id) const = 0;
  // Card chart row by id, and the chart's default (level-0) card of an id; nullptr if none.
  virtual const CardData* GetCardData(int64_t id) const = 0;
  virtual const CardData* GetDefaultCard(int64_t id) const = 0;
  // Skill chart row by id; nullptr if none.
  virtual const SkillData* GetSkillData(int64_t id) const = 0;
  // The dialogue chart's row of a type for the character's theme (random among matches,
  // else the chart's fallback row), with its number, theme and type.
  virtual IngameDialogueData DialogueRow(DialogueType type, int64_t characterId) = 0;
};
