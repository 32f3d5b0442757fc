#pragma once
// The skills of the Demon's servers: treasures, cores, traps and active traps.
#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skills/skill_styles.h"

class TreasureSkillModel final : public SkillBaseModel {
 public:
  void FieldObjectActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void DeActiveSkill() override;
  bool UseSkill(SlotData* slot, RacesType player) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;

  // The darkness over the Runner's elements (style AllElementPowerDown): the registry counts
  // the treasures holding it; the first holder lays the buffs, and hands them on when it goes.
  void AllElementPowerDown(bool isApply);
  void LayLight();

 private:
  SkillTreasureStyle style() const { return static_cast<SkillTreasureStyle>(data.style); }
  void ActiveRegenCredit(bool isRandomGetMana, bool isGambleGetMana);
  void EarningsFund(bool isRandomGetMana, bool isGambleGetMana);
  void Produce(int amount);
  void ReleaseLight();

  SlotRef m_SlotData;
  bool holdsLight_ = false;
};

class CoreSkillModel final : public SkillBaseModel {
 public:
  void DeActiveSkill() override;
  bool UseSkill(SlotData* slot, RacesType player) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;
  RacesType Getter() const { return coreGetPlayer_; }

 private:
  SkillCoreStyle style() const { return static_cast<SkillCoreStyle>(data.style); }
  void DestoryRunnerItem(int count);
  void PowerUpAllActive();

  RacesType coreGetPlayer_ = RacesType::None;   // the side that took the core
  RacesType coreMissPlayer_ = RacesType::None;  // the other side
};

class TrapSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  bool UseSkill(SlotData* slot, RacesType player) override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;

 private:
  SkillTrapStyle style() const { return static_cast<SkillTrapStyle>(data.style); }
  SlotRef treasureData;
};

class ActiveTrapSkillModel final : public SkillBaseModel {
 public:
  void AccessCardPickSkill() override;
  void FieldObjectActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void DeActiveSkill() override;
  bool UseSkill(SlotData* slot, RacesType player) override;

 private:
  SkillActiveTrapStyle style() const { return static_cast<SkillActiveTrapStyle>(data.style); }
  void ReleaseBadPick();

  SlotRef m_trapData;
  bool badPickAdded_ = false;
};
