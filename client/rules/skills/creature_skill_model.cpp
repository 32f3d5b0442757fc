/*
 * Carries out the effects of creature skills during a run. CreatureSkillModel acts when its skill
 * is used and settles locks and debuffs in RunEnd; CreaturePassiveSkillModel is tied to its
 * creature by PassiveSkill and then reacts as the Runner meets it, passes it, fails at it or ends
 * the run. Gambles are drawn on one client, sent with useSkill_syn and applied in NetUseSkill, so
 * that both sides act on one result. Effects that last for a run are taken back later, for which
 * the passive model remembers its target in remembered_ or bufferNumber.
 */
#include "client/rules/skills/creature_skill_model.h"

#include <algorithm>

#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

using C = SkillCreatureStyle;
using P = SkillCreaturePassiveStyle;

namespace {
int Draw(int dice) { return Const::GambleResult(dice) ? 1 : 0; }
}  // namespace

// A true answer ends the run, and only the EndRun style gives it. The two lock styles just raise a
// flag here; the lock itself starts in RunEnd.
bool CreatureSkillModel::UseSkill(SlotData* /*slot*/, RacesType /*player*/) {
  auto& slots = Main().RunnerSlot();
  switch (style()) {
    case C::Element: slots.DestroySlot(FieldType::Element, data.amount); break;
    case C::Resource: slots.DestroySlot(FieldType::Resource, data.amount); break;
    case C::LockAction: runnerAllHandLock = true; break;
    case C::EndRun: return true;
    case C::LockSlot: runnerSlotLock = true; break;
    case C::DecreaseSP: RunnerData().UseAP(data.amount); break;
    case C::ElementPowerDown:
      for (auto& e : slots.GetAllElementSlot()) AddBuff(*e, data.amount, BuffType::PowerDown);
      break;
    case C::GambleElementDestroy:
      // Only a winning draw is sent, and the element is destroyed in NetUseSkill, not here.
      if (IsMyPacket(RacesType::Runner) && Const::GambleResult(data.defaultDice)) useSkill_syn(-1, -1, 1, 0);
      break;
    case C::DestroyRunnerItem: DestoryRunnerItem(data.amount); break;
    default: break;
  }
  return false;
}

void CreatureSkillModel::DestoryRunnerItem(int count) {
  auto& slots = Main().RunnerSlot();
  const size_t elements = slots.GetAllElementSlot().size();
  const size_t devices = slots.SlotDatas.size();
  FieldType kind = FieldType::Element;
  // The draw takes place only when the Runner has both kinds, so it cannot land on a kind that is
  // missing. With 2 elements and no devices the kind stays Element; with no elements it is
  // Resource.
  if (elements >= 1 && devices >= 1)
    kind = Const::RandomPick(0, 2) == 0 ? FieldType::Resource : FieldType::Element;
  else if (elements == 0)
    kind = FieldType::Resource;
  // Acts on the Runner's client only (or the only client), which sends what it destroyed.
  slots.DestroySlot(kind, count);
}

void CreatureSkillModel::RunEnd() {
  auto& main = Main();
  switch (style()) {
    case C::ElementPowerDown:
      for (auto& e : main.RunnerSlot().ElementSlotDatas) RemoveOwnBuff(*e);
      DeActiveSkill();
      break;
    case C::LockSlot:
      // The flag is set only if the skill was used, so a creature that was never triggered locks
      // nothing. Clearing it below keeps a later RunEnd from applying the lock again.
      if (!runnerSlotLock) break;
      main.RunnerSlot().SetSlotLock(true, data.coolTime);
      runnerSlotLock = false;
      DeActiveSkill();
      break;
    case C::LockAction:
      if (!runnerAllHandLock) break;
      main.Runner().AddLockTimer(data.amount);
      runnerAllHandLock = false;
      DeActiveSkill();
      break;
    default: break;
  }
}

void CreatureSkillModel::RunnerDestroySkill(SlotData* slot) {
  if (style() != C::ReverseSpawn_ManaUse) return;
  auto* creature = dynamic_cast<CreatureSlotData*>(slot);
  auto& field = Main().BattleField();
  // Stops count two ahead of stages, so the creature at stage 0 is met at stop 2. The creature is
  // only marked here, not removed.
  if (creature && creature->LineIndex == field.LockLineIndex() && field.GetAccessIndex() == creature->StageIndex + 2)
    creature->reverseSpawnTarget = true;
}

void CreatureSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int /*other*/) {
  if (result && style() == C::GambleElementDestroy) Main().RunnerSlot().DestroySlot(FieldType::Element, data.amount);
}

// ---- creature-passive ----

CreatureSlotData* CreaturePassiveSkillModel::OwnerCreature() const {
  return dynamic_cast<CreatureSlotData*>(ownerCreature.Get());
}

bool CreaturePassiveSkillModel::AtOwner() const {
  // The avatar is at this very creature: its lane is the run's and the stop is its stage.
  const CreatureSlotData* c = OwnerCreature();
  auto& field = Main().BattleField();
  return c && c->LineIndex == field.LockLineIndex() && field.GetAccessIndex() == c->StageIndex + 2;
}

// Returns the creature just before the owner in the lane list, or null when the owner is first or
// is not in the list.
std::shared_ptr<CreatureSlotData> CreaturePassiveSkillModel::PreviousInLane() const {
  const CreatureSlotData* c = OwnerCreature();
  if (!c) return nullptr;
  auto list = Main().BattleField().GetLineCreatures(-1);
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& x) { return x.get() == c; });
  if (it == list.end() || it == list.begin()) return nullptr;
  return *(it - 1);
}

void CreaturePassiveSkillModel::RemoveElementBuffs() {
  for (auto& e : Main().RunnerSlot().ElementSlotDatas) RemoveOwnBuff(*e);
}

// Has to run before the other hooks: without an owner AtOwner is false and the run hooks find
// nothing to act on. A bufferNumber of -1 means that no creature carries this skill's cost change.
void CreaturePassiveSkillModel::PassiveSkill(SlotData* creature) {
  ownerCreature = Ref(creature);
  bufferNumber = -1;
  switch (style()) {
    // These styles react to the course of a run, so they need the avatar's state; the slowdown
    // below works at once and does not subscribe.
    case P::RemoveCreatureOnAllSkillDestroyed_RunEnd:
    case P::GamblePowerUp_OnBattle:
    case P::ManaGet_ThroughCreature:
    case P::Gamble_ElementPowerDown_OnBattle:
    case P::NextCreaturePowerUp_ThroughCreature:
    case P::GetActiveMana_RunFail:
    case P::ReduceActiveMana_ThroughCreature:
    case P::Gamble_ActiveManaDown_ReverseSpawn: AvatarStateSubscribe(); break;
    case P::StaminaSlow_Active: {
      // The wait belongs to the registry: it outlives the creature but not the match.
      PlayerModel* runner = &Main().Runner();
      const float dice = static_cast<float>(data.defaultDice);
      runner->AdjustAPRegenBuff(dice);
      // The callback captures the runner and the ratio but not this skill, so it can still undo
      // the change once the skill is gone. It adds the exact negative, which leaves other ratio
      // changes in place. The time is in milliseconds: 5000 becomes 5 seconds.
      MatchAfter(static_cast<double>(data.coolTime) / 1000.0, [runner, dice] { runner->AdjustAPRegenBuff(-dice); });
      break;
    }
    default: break;
  }
}

void CreaturePassiveSkillModel::FieldObjectActiveSkill(int /*selectLine*/, int /*selectSlot*/, SlotData* slot) {
  auto* object = dynamic_cast<CreatureSlotData*>(slot);
  if (!object) return;
  // The spawn gamble answers to whichever creature is passed in, while the stamina boost below
  // answers only to its own.
  if (style() == P::Gamble_PowerUp_Spawn) {
    if (IsMyPacket(RacesType::Demon) && Const::GambleResult(data.defaultDice))
      useSkill_syn(object->LineIndex, object->StageIndex, 1, data.amount);
  } else if (style() == P::StaminaBoost_CreatureActive && object == OwnerCreature()) {
    PlayerModel* demon = &Main().Demon();
    const float dice = static_cast<float>(data.defaultDice);
    demon->AdjustAPRegenBuff(dice);
    MatchAfter(static_cast<double>(data.remain) / 1000.0, [demon, dice] { demon->AdjustAPRegenBuff(-dice); });
  }
}

// The Demon's client draws and sends a loss as well as a win; NetUseSkill ignores the loss.
void CreaturePassiveSkillModel::EncounterCreature() {
  if (!AtOwner()) return;
  if ((style() == P::GamblePowerUp_OnBattle || style() == P::Gamble_ElementPowerDown_OnBattle) &&
      IsMyPacket(RacesType::Demon))
    useSkill_syn(-1, -1, Draw(data.defaultDice), 0);
}

void CreaturePassiveSkillModel::ThroughCreature() {
  if (!AtOwner()) return;
  CreatureSlotData* self = OwnerCreature();
  switch (style()) {
    // The battle is over once the creature is passed, so the boost or the element debuff it
    // brought is lifted here; RunFail does the same when the Runner is stopped.
    case P::GamblePowerUp_OnBattle: RemoveOwnBuff(*self); break;
    case P::Gamble_ElementPowerDown_OnBattle: RemoveElementBuffs(); break;
    case P::ManaGet_ThroughCreature:
      DemonData().AddCredit(PercentFloor(self->GetActiveMana(), data.defaultDice), true, self->LineIndex);
      break;
    case P::NextCreaturePowerUp_ThroughCreature:
      if (auto prev = PreviousInLane()) {
        AddBuff(*prev, PercentFloor(prev->Power, data.defaultDice), BuffType::PowerUp);
        // Kept so that RunEnd takes the boost from this very creature, whichever one stands before
        // the owner by then.
        remembered_ = prev;
      }
      break;
    case P::ReduceActiveMana_ThroughCreature:
      if (auto prev = PreviousInLane()) {
        // The earlier cut is returned before the new one is worked out. If 2 were taken from 6,
        // the 4 goes back to 6 first, so the cuts do not pile up on the same creature.
        if (auto old = remembered_.lock()) old->ActiveMana += reducedMana_;  // a second pass replaces the first
        reducedMana_ = PercentFloor(prev->GetActiveMana(), data.defaultDice);
        prev->ActiveMana -= reducedMana_;
        remembered_ = prev;
      }
      break;
    case P::Gamble_ActiveManaDown_ReverseSpawn: TryGambleReduceActiveMana(); break;
    default: break;
  }
}

void CreaturePassiveSkillModel::TryGambleReduceActiveMana() {
  // Only the Demon's client of a two-player match draws this one.
  if (IsMyPacket(RacesType::Runner)) return;
  CreatureSlotData* self = OwnerCreature();
  auto accessed = Main().BattleField().GetAccessSlotData();
  // The target is the creature one stage lower, so an owner at stage 0 has none.
  if (!self || accessed.get() != self || self->StageIndex < 1) return;
  if (Const::GambleResult(data.defaultDice)) useSkill_syn(self->LineIndex, self->StageIndex - 1, 1, data.amount);
}

void CreaturePassiveSkillModel::RunFail() {
  if (!AtOwner()) return;
  CreatureSlotData* self = OwnerCreature();
  switch (style()) {
    case P::GamblePowerUp_OnBattle: RemoveOwnBuff(*self); break;
    case P::Gamble_ElementPowerDown_OnBattle: RemoveElementBuffs(); break;
    case P::GetActiveMana_RunFail:
      DemonData().AddCredit(PercentFloor(self->GetActiveMana(), data.defaultDice), true, self->LineIndex);
      break;
    default: break;
  }
}

void CreaturePassiveSkillModel::RunEnd() {
  auto& field = Main().BattleField();
  CreatureSlotData* self = OwnerCreature();
  switch (style()) {
    case P::NextCreaturePowerUp_ThroughCreature:
      if (auto c = remembered_.lock()) {
        auto lane = field.GetLineCreatures(-1);
        // The pointer can outlive the creature's place on the field, so the boost is removed only
        // if the creature is still in the lane list.
        if (std::find(lane.begin(), lane.end(), c) != lane.end()) RemoveOwnBuff(*c);
      }
      remembered_.reset();
      break;
    case P::ReduceActiveMana_ThroughCreature:
      // Give back what was taken, so other cost changes on the creature stay.
      if (auto c = remembered_.lock()) c->ActiveMana += reducedMana_;
      remembered_.reset();
      reducedMana_ = 0;
      break;
    case P::Gamble_ActiveManaDown_ReverseSpawn:
      // The target is looked up by the owner's lane and the stage stored in NetUseSkill, so
      // nothing is undone when no gamble was won or the owner is gone.
      if (bufferNumber >= 0 && self) {
        auto c = field.GetCreature(self->LineIndex, bufferNumber);
        RemoveOwnBuff(*c);
        bufferNumber = -1;
      }
      break;
    case P::RemoveCreatureOnAllSkillDestroyed_RunEnd:
      // The owner is marked only if the run was on its lane and it has no active skills left.
      if (self && self->LineIndex == field.GetRunLineIndex() && self->GetActiveSkillList().empty())
        self->reverseSpawnTarget = true;
      break;
    default: break;
  }
}

// Applies a gamble's result on the client that receives it. Lane and stage matter only to the two
// styles that aim at a given creature; the others act on the owner or on the Runner's elements.
void CreaturePassiveSkillModel::NetUseSkill(int lane, int stage, bool result, int /*other*/) {
  if (!result) return;
  auto& field = Main().BattleField();
  switch (style()) {
    case P::GamblePowerUp_OnBattle:
      if (CreatureSlotData* self = OwnerCreature()) AddBuff(*self, data.amount, BuffType::PowerUp);
      break;
    case P::Gamble_ElementPowerDown_OnBattle:
      for (auto& e : Main().RunnerSlot().GetAllElementSlot()) AddBuff(*e, data.amount, BuffType::PowerDown);
      break;
    case P::Gamble_PowerUp_Spawn:
      // The size is this client's own skill row, never a number from the packet.
      AddBuff(*field.GetCreature(lane, stage), data.amount, BuffType::PowerUp, true);
      break;
    case P::Gamble_ActiveManaDown_ReverseSpawn: {
      if (stage < 0) break;
      auto c = field.GetCreature(lane, stage);
      // A creature with a negative lane is not on the field, so it gets no buff and bufferNumber
      // stays as it was.
      if (c->LineIndex < 0) break;
      // Stored for RunEnd, which uses it to find this creature again and remove the change.
      bufferNumber = c->StageIndex;
      AddBuff(*c, -data.amount, BuffType::ActiveCostDown, true);
      break;
    }
    default: break;
  }
}

// Only ExtraCredit_OnBattle answers with its amount, written as decimal text.
std::string CreaturePassiveSkillModel::GetPassiveSkillData() {
  return style() == P::ExtraCredit_OnBattle ? std::to_string(data.amount) : std::string();
}
