/*
 * Springs traps on the Runner: plain traps destroy slots when used, and active traps raise the
 * bad-pick chance or destroy resources when a card is picked. A gambled trap is decided on the
 * Demon's client and finished in NetUseSkill. The bad-pick chance is kept in the registry, so each
 * active trap remembers whether it has added its share.
 */
#include "client/data/const.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/server_skill_models.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

void TrapSkillModel::ActiveSkill(int /*selectLine*/, int /*selectSlot*/, SlotData* slot) { treasureData = Ref(slot); }

bool TrapSkillModel::UseSkill(SlotData* slot, RacesType player) {
  if (player != RacesType::Runner) return false;
  auto* unit = dynamic_cast<CreatureSlotData*>(slot);
  switch (style()) {
    case SkillTrapStyle::ElementDestroy: {
      const int raise = unit ? unit->RaiseAmount : 0;
      // Whole multiples of token count: with amount 1, token 2 and a raise of 5 the result is 2. A
      // token below 1 would break the division, so the raise is then used as it is.
      const int count = data.amount * (data.token >= 1 ? raise / data.token : raise);
      if (count > 0)
        Main().RunnerSlot().DestroySlot(Main().IsTutorial() ? FieldType::Resource : FieldType::Element, count);
      RemoveStandBy();
      break;
    }
    case SkillTrapStyle::Gamble_AllElementDestory:
      if (IsMyPacket(RacesType::Demon)) useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    default: break;
  }
  return false;
}

void TrapSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int /*other*/) {
  if (result && style() == SkillTrapStyle::Gamble_AllElementDestory) {
    auto& slots = Main().RunnerSlot();
    const int filled = static_cast<int>(slots.GetAllElementSlot().size());
    if (filled > 0) slots.DestroySlot(FieldType::Element, filled);
  }
  // A lost draw arrives here too and uses up the trap, which is why UseSkill leaves the gambled
  // style standing until the packet comes.
  RemoveStandBy();
}

void ActiveTrapSkillModel::FieldObjectActiveSkill(int /*selectLine*/, int /*selectSlot*/, SlotData* slot) {
  m_trapData = Ref(slot);
  // The flag stops a repeated activation from adding a second share.
  if (style() == SkillActiveTrapStyle::BadCardPickChance && !badPickAdded_) {
    badPickAdded_ = true;
    Registry().SetBadPickChance(1);
  }
}

void ActiveTrapSkillModel::ReleaseBadPick() {
  // Only a trap that added a bad-pick chance takes one away.
  if (!badPickAdded_) return;
  // Use and deactivation both lead here; clearing the flag makes the later one do nothing.
  badPickAdded_ = false;
  Registry().SetBadPickChance(-1);
}

void ActiveTrapSkillModel::DeActiveSkill() {
  SkillBaseModel::DeActiveSkill();
  ReleaseBadPick();
}

bool ActiveTrapSkillModel::UseSkill(SlotData* /*slot*/, RacesType /*player*/) {
  if (style() == SkillActiveTrapStyle::BadCardPickChance) ReleaseBadPick();
  return false;
}

void ActiveTrapSkillModel::AccessCardPickSkill() {
  if (style() != SkillActiveTrapStyle::DismentleResource) return;
  SystemMsg("MSG_SKILL_TORN_FLAG_ALL");
  Main().RunnerSlot().DestroySlot(FieldType::Resource, data.amount);
}
