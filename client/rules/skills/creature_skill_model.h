#pragma once
// The Demon's firewall creatures' skills: defences that fire when the Runner gets past
// (Creature) and effects of their own from placement on (CreaturePassive).
#include <memory>

#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skills/skill_styles.h"

class CreatureSkillModel final : public SkillBaseModel {
 public:
  void RunnerDestroySkill(SlotData* slot) override;
  bool UseSkill(SlotData* slot, RacesType player) override;
  void RunEnd() override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;

  bool runnerAllHandLock = false;
  bool runnerSlotLock = false;

 private:
  SkillCreatureStyle style() const { return static_cast<SkillCreatureStyle>(data.style); }
  void DestoryRunnerItem(int count);
};

class CreaturePassiveSkillModel final : public SkillBaseModel {
 public:
  void PassiveSkill(SlotData* creature) override;
  void FieldObjectActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void RunEnd() override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;
  std::string GetPassiveSkillData() override;
  void EncounterCreature() override;
  void ThroughCreature() override;
  void RunFail() override;

 private:
  SkillCreaturePassiveStyle style() const { return static_cast<SkillCreaturePassiveStyle>(data.style); }
  CreatureSlotData* OwnerCreature() const;
  bool AtOwner() const;
  std::shared_ptr<CreatureSlotData> PreviousInLane() const;
  void RemoveElementBuffs();
  void TryGambleReduceActiveMana();

  SlotRef ownerCreature;
  std::weak_ptr<CreatureSlotData> remembered_;  // the neighbour styles 7 and 9 changed
  int reducedMana_ = 0;                         // what style 9 took off it
};
