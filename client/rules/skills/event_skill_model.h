#pragma once
// Event skills: the skills of both sides' event cards, played on a lane, a creature, the
// whole board or a Runner device. Some act at once, some wait for a step of a run, some draw
// a random outcome on one client and apply it on both through the skill packet.
#include <memory>

#include "client/rules/skill_registry.h"

class EventSkillModel final : public SkillBaseModel {
 public:
  void ActiveSkill(int selectLine, int selectSlot, SlotData* slot) override;
  void RunEnd() override;
  void NetUseSkill(int lineIndex, int targetStageIndex, bool result, int other) override;
  void RunStart(int lineIndex) override;
  void RunFail() override;
  bool EndAccess(int lineIndex) override;

  void LineCreatureSkillApply(int lane, BuffType type, int amount);
  void LineBuffCancel(int lane);
  void CreatureDeActive(bool always, bool isOneTarget);
  void CreatureRemove(bool always, bool isOneTarget);
  void ForceCreatureActivated(int lane);

 private:
  SkillEventStyle style() const { return static_cast<SkillEventStyle>(data.style); }
  void Mark(bool always, bool isOneTarget, bool remove);
  void RandomCreaturePowerDown(bool isGamble);
  void StaminaBoost();
  void MarkOfMana(bool isActive);
  void RemoveBuffsOfCard(CreatureSlotData& creature, int index);
  int AvatarLane() const;
  int LastRunLane() const;

  std::weak_ptr<CreatureSlotData> manaTarget_;  // style 29
};
