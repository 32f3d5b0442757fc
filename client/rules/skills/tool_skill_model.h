#pragma once
// The Runner's device skills (production, cost changes, access-hand chance, defences, a
// device that breaks on a failed run) and the event cards played onto a device.
#include "client/rules/skill_registry.h"
#include "client/rules/skills/skill_styles.h"

class ToolSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void DeActiveSkill() override;
  bool UseSkill(SlotData* slot, RacesType player) override;
  int DoubleSkill(SlotData* slot, RacesType player) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;
  void RunFail() override;

 private:
  SkillToolStyle style() const { return static_cast<SkillToolStyle>(data.style); }
  void ActiveRegenCredit();
  void EarningsFund();
  void Produce(int amount);
  void ChangeManaCost(CardCategory category, bool isExtraCost);
  bool DefenceItem();

  SlotRef m_SlotData;
};

class ToolEventSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;

 private:
  SkillToolEventStyle style() const { return static_cast<SkillToolEventStyle>(data.style); }
  SlotRef m_slotData;
};

// A food card's counter and production are its Tool skills'; its event skills do nothing.
class FoodEventSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int, int, SlotData*) override {}
  void NetUseSkill(int, int, bool, int) override {}
};
