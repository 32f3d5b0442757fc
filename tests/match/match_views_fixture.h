#pragma once
// A headless match for the match screen's widgets: a skill registry answered from a table,
// creatures and devices built by hand, and a canvas to hang widgets on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/rules/board/slot_data.h"
#include "client/rules/skill_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "tests/support/match_harness.h"
#include "tests/support/process_state.h"

namespace match_test {

// Live skills by instance id, and the passive battle credit text of every creature.
struct TableSkills : SkillRegistry {
  const SkillData* GetSkillData(int64_t instantId) const override {
    auto it = byInstance.find(instantId);
    return it == byInstance.end() ? nullptr : &it->second;
  }
  std::string GetPassiveSkillDataFromSkills(const std::vector<int64_t>& ids, int /*style*/) override {
    return ids.empty() ? std::string() : passiveText;
  }
  std::map<int64_t, SkillData> byInstance;
  std::string passiveText;
};

inline SkillData Skill(int64_t num, SkillType type, int style, int amount = 0, int credit = 0) {
  SkillData s;
  s.num = num;
  s.desc = "skill " + std::to_string(num);
  s.skillType = type;
  s.style = style;
  s.amount = amount;
  s.credit = credit;
  return s;
}

class MatchViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto table = std::make_unique<TableSkills>();
    skills = table.get();
    h.Main().SetSkillRegistry(std::move(table));
    h.Start();
    canvas = engine::GameObject::Create("Canvas");
    canvas->GetTransform().SetIsRect(true);
    canvas->GetTransform().SetSizeDelta({1080, 1920});
    canvas->AddComponent<engine::ui::Canvas>();
  }

  // A firewall creature of `power` whose active skills are `active` (instance ids of `skills`).
  std::shared_ptr<CreatureSlotData> Creature(int power, std::vector<int64_t> active, std::vector<int64_t> passive = {}) {
    CardData card = h.Env().cards.at(harness_cards::kFireWall);
    auto c = std::make_shared<CreatureSlotData>(card, 0, 2, 7001);
    c->powerOrigin = power;
    c->powerPlus = 0;
    c->Power = power;
    c->activeSkillIds = std::move(active);
    c->passiveSkillIds = std::move(passive);
    return c;
  }
  // A Fire device of `power` whose card carries the chart skills `skillIds`.
  std::shared_ptr<DeviceSlotData> Device(int power, std::vector<int64_t> skillIds) {
    CardData card = h.Env().cards.at(harness_cards::kFire);
    card.skillIds = skillIds;
    auto d = std::make_shared<DeviceSlotData>(8001, &card, 0, 1);
    d->Card.skillIds = std::move(skillIds);
    d->powerOrigin = power;
    d->powerPlus = 0;
    d->Power = power;
    return d;
  }
  PlayerData& Runner() { return h.Main().GetPlayerData(RacesType::Runner); }

  test_support::ProcessStateScope fresh_;  // before the harness: made first, gone last
  MatchHarness h;
  TableSkills* skills = nullptr;
  engine::GameObject* canvas = nullptr;
};

}  // namespace match_test
