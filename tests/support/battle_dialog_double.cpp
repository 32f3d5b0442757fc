/*
 * Works out what it costs to break a creature's subroutines and applies one decision per battle to
 * the Runner's model. Prepare has to come first: it keeps the creature, the device and the costs
 * that OnResult later uses, and it publishes the cost figures in the board's battle record. The
 * creature and device are held weakly, so the dialog does not keep them alive.
 */
#include "tests/support/battle_dialog_double.h"

#include <climits>
#include <cmath>

#include "client/rules/board/runner_slot_model.h"
#include "client/rules/match_charts.h"

namespace {
// Rounds up, so 5 over 2 gives 3. A divisor of zero or less gives 0, which covers a device without
// a step skill.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : static_cast<int>(std::ceil(static_cast<double>(a) / b)); }
}  // namespace

// Slot order decides: a Light device in an earlier slot wins over an exact element match in a
// later one.
std::shared_ptr<DeviceSlotData> BattleDialogDouble::MatchingDevice(SkylatchMain& main, const CreatureSlotData& creature) {
  for (const auto& slot : main.RunnerSlot().ElementSlotDatas)
    if (slot && slot->IsSet &&
        (slot->Card.firewallType == creature.Card.firewallType || slot->Card.firewallType == ElementType::Light))
      return slot;
  return nullptr;
}

BattleDialogDouble::Costs BattleDialogDouble::Compute(SkylatchMain& main, const CreatureSlotData& creature,
                                                      const DeviceSlotData* device) {
  Costs c;
  SkillRegistry& skills = main.Skill();
  for (int64_t id : creature.GetActiveSkillList()) {
    const SkillData* s = skills.GetSkillData(id);
    if (!s || s->skillType == SkillType::CreaturePassive) continue;
    ++c.rows;
    // A reverse-spawn subroutine costs its amount on top.
    if (s->skillType == SkillType::Creature && s->style == 10) c.extraCost += s->amount;
  }
  const std::string passive = skills.GetPassiveSkillDataFromSkills(creature.GetPassiveSkillList(), 1);
  // Without a passive each subroutine costs 1.
  c.passiveCost = passive.empty() ? 1 : std::atoi(passive.c_str());
  if (device) {
    for (int64_t id : device->Card.skillIds) {
      const SkillData* s = main.Charts().GetSkillData(id);
      if (!s || s->skillType != SkillType::Element) continue;
      if (s->style == 2) {
        // A device at least as strong as the creature needs no boost. For power 8 against 5 and a
        // skill adding 2 per credit, the need is 3, which takes two steps and costs 2.
        const int need = std::max(0, creature.GetTotalPower() - device->GetTotalPower());
        c.elementCost = s->credit * CeilDiv(need, s->amount);
      } else if (s->style == 3) {
        c.stepAmount = s->amount;
        c.stepCredit = s->credit;
      }
    }
  }
  // Counts every active id, while `rows` leaves out passives and ids without data.
  const int count = static_cast<int>(creature.GetActiveSkillList().size());
  c.expectFull = c.elementCost + c.passiveCost * c.stepCredit * CeilDiv(count, c.stepAmount);
  c.total = c.extraCost + c.elementCost + c.passiveCost * c.rows;
  return c;
}

void BattleDialogDouble::Prepare() {
  auto creature = main_.BattleField().GetAccessSlotData();
  if (!creature) return;
  auto device = MatchingDevice(main_, *creature);
  creature_ = creature;
  device_ = device;
  costs_ = Compute(main_, *creature, device.get());
  main_.BattleField().Battle.PassiveManaCost = costs_.passiveCost;
  // Without a matching device the dialog cannot run: no credit is ever enough.
  main_.BattleField().Battle.ExpectFullManaCost = device ? costs_.expectFull : INT_MAX;
  allChecked_ = false;
  prepared_ = true;
}

void BattleDialogDouble::Close() {
  prepared_ = active_ = false;
  creature_.reset();
  device_.reset();
}

// Does nothing unless Prepare has run, the creature still exists and the run is still in the
// battle state.
void BattleDialogDouble::OnResult(bool run) {
  auto creature = creature_.lock();
  if (!prepared_ || !creature || main_.GetStateRun() != StateRun::BattleFirewall) return;
  prepared_ = false;  // one decision per battle
  auto device = device_.lock();
  auto& runner = main_.Runner();
  const int64_t deviceId = device ? device->InstantId : -1;
  main_.RunnerSlot().SelectSlotId = deviceId;
  // A run that lacks a device, the full selection or the credit falls through and counts as giving
  // up.
  if (run && device && allChecked_ && runner.Data().CheckCredit(costs_.total)) {
    ++runs;
    PlayRunPacket p;
    p.racesType = RacesType::Runner;
    p.stateRun = StateRun::BreakReadyFirewall;
    main_.Relay().PlayRun(p, nullptr);
    runner.Data().UseCredit(costs_.total);
    runner.ActionFirewallBreak(*creature, deviceId, {}, false);
    return;
  }
  ++giveUps;
  runner.ActionFirewallBreak(*creature, deviceId, creature->GetActiveSkillList(), true);
}
