#pragma once
// Keep-event skills: a Demon event laid on one lane that stays there, marked by a keep buff
// in the lane's buff container, and waits for a step of a run in that lane.
#include <memory>

#include "client/rules/skills/skill_base_model.h"
#include "client/rules/skills/skill_styles.h"

class KeepEventSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void DeActiveSkill() override;
  bool UseSkill(SlotData* slot, RacesType player) override;
  void RunEnd() override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;
  void RemoveStandBy() override;
  void RunStart(int lineIndex) override;
  void RunFail() override;
  bool EndAccess(int lineIndex) override;
  void OpenTreasure(int lineIndex) override;

  bool canApply = false;
  bool isApply = false;

 private:
  SkillKeepEventStyle style() const { return static_cast<SkillKeepEventStyle>(data.style); }
  void AddRunEndSkillToCreature(CreatureSlotData& creature);
  void PowerDownUntilNextRunEnd(bool isAccess, bool isEndRun);
  int AvatarLane() const;

  std::shared_ptr<BuffContainerData> Buff;  // the chosen lane's container
};
