// The fixed table from skill type to skill class.
#include <array>

#include "client/rules/skills/creature_skill_model.h"
#include "client/rules/skills/element_skill_model.h"
#include "client/rules/skills/event_skill_model.h"
#include "client/rules/skills/keep_event_skill_model.h"
#include "client/rules/skills/server_skill_models.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skills/tool_skill_model.h"

namespace {
using Maker = std::unique_ptr<SkillBaseModel> (*)();
template <class T>
std::unique_ptr<SkillBaseModel> Make() {
  return std::make_unique<T>();
}

// Indexed by SkillType's value; None (0) has no class.
constexpr std::array<Maker, 14> kSkillClasses = {
    nullptr,                            // None
    &Make<ElementSkillModel>,           // Element 1
    &Make<ToolSkillModel>,              // Tool 2
    &Make<CreatureSkillModel>,          // Creature 3
    &Make<TreasureSkillModel>,          // Treasure 4
    &Make<EventSkillModel>,             // Event 5
    &Make<TrapSkillModel>,              // Trap 6
    &Make<CoreSkillModel>,              // Core 7
    &Make<ElementEventSkillModel>,      // ElementEvent 8
    &Make<CreaturePassiveSkillModel>,   // CreaturePassive 9
    &Make<FoodEventSkillModel>,         // FoodEvent 10
    &Make<ToolEventSkillModel>,         // ToolEvent 11
    &Make<ActiveTrapSkillModel>,        // ActiveTrap 12
    &Make<KeepEventSkillModel>,         // KeepEvent 13
};
}  // namespace

std::unique_ptr<SkillBaseModel> SkillModel::Create(SkillType type) {
  const int v = static_cast<int>(type);
  if (v < 0 || v >= static_cast<int>(kSkillClasses.size()) || !kSkillClasses[v]) return nullptr;
  return kSkillClasses[v]();
}
