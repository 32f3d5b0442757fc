/*
 * Declares the skill kept by an equipped element, which is driven by run callbacks, and the skill
 * of an event card played on an element slot. Both store the slot in ActiveSkill for the calls
 * that follow without it.
 */
#pragma once
// The Runner's element cards' skills (battles, Core raises, equipping again) and the event
// cards played onto an element slot.
#include <memory>

#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skills/skill_styles.h"

class ElementSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void RaiseUpSkill(CreatureSlotData* creature) override;
  int DoubleSkill(SlotData* slot, RacesType player) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;
  void EncounterCreature() override;
  void ThroughCreature() override;
  void RunFail() override;

 private:
  // The cast is unchecked; a number that matches no case falls into the default branches of the
  // switches.
  SkillElementStyle style() const { return static_cast<SkillElementStyle>(data.style); }
  void DrawOnRunner(int dice);
  void EndBattleBuffs();
  int TokenSum() const;
  // Takes a signed percentage, negative to slow a side down, and a duration in milliseconds.
  void SpeedFor(PlayerModel& side, float percent, int ms);

  SlotRef element;
  std::weak_ptr<CreatureSlotData> creature;  // the creature style 9 lowered
};

class ElementEventSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;

 private:
  SkillElementEventStyle style() const { return static_cast<SkillElementEventStyle>(data.style); }
  SlotRef m_slotData;
};
