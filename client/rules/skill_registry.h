#pragma once
// The rules model's view of the match's skill registry: the hooks the board, slot and side
// models call. The skill families implement SkillRegistry and SkillBaseModel; a match without
// them runs with NullSkillRegistry, where no card has an effect beyond its placement.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/rules/enums.h"
#include "client/rules/records.h"

class SlotData;
class CreatureSlotData;

// Event styles of the bypass skills used at a run's stops.
enum class SkillEventStyle : int32_t { BypassFirst = 2, BypassServer = 3 };
// Tool styles the Runner's defence asks for.
enum class SkillToolStyle : int32_t { DefenceItemSlot = 2, ExtraDefenceItem = 9 };

class SkillBaseModel {
 public:
  virtual ~SkillBaseModel() = default;

  int64_t InstantId = 0;
  int64_t RootId = 0;      // shared by every skill of one card play
  int64_t usedCardID = 0;  // the card that carried the skill
  RacesType owner = RacesType::None;
  CardCategory usedCardCategory = CardCategory::None;  // category of that card
  SkillData data;

  const SkillData& GetSkillData() const { return data; }
  int64_t GetUsedCardID() const { return usedCardID; }
  // Production progress in ticks (skills with a cool time); slots mirror it.
  virtual int64_t ProduceTimer() const { return 0; }
  virtual void ActiveSkill(int /*selectLine*/, int /*selectSlot*/, SlotData* /*slot*/) {}
  virtual void PassiveSkill(SlotData* /*creature*/) {}
};

class SkillRegistry {
 public:
  virtual ~SkillRegistry() = default;
  // Creates the skills of the slot's card for `side`; returns the new skills (owned here).
  virtual std::vector<SkillBaseModel*> AddSkill(RacesType /*side*/, SlotData& /*slot*/) { return {}; }
  virtual void RemoveSkill(int64_t /*instantId*/) {}
  // The live skill with that instance id, or nullptr.
  virtual SkillBaseModel* GetSkillBaseModel(int64_t /*instantId*/) { return nullptr; }
  virtual void RemoveSkills(const std::vector<int64_t>& /*instantIds*/) {}
  // Uses every skill of the slot for `side` (a Core server takes the core path).
  virtual bool UseSkill(SlotData& /*slot*/, RacesType /*side*/) { return false; }
  // Uses the last live skill of that type and style.
  virtual bool UseSkill(SkillType /*type*/, int /*style*/, SlotData* /*slot*/, RacesType /*side*/) { return false; }
  virtual void DoubleSkill(SlotData& /*slot*/, RacesType /*side*/) {}
  virtual SkillBaseModel* GetMatchSkillStyle(SkillType /*type*/, int /*style*/) { return nullptr; }
  virtual void UseFieldObjectActiveSkill(int /*lineIndex*/, int /*slotIndex*/, CreatureSlotData& /*object*/) {}
  virtual void UseRaiseUpSkill(CreatureSlotData& /*object*/) {}
  virtual void UseShowAccessCardPickSkill() {}
  // Trap check when a trap server opens: whether the trap fires.
  virtual bool SkillEffect(CreatureSlotData& /*server*/) { return false; }
  virtual void ActiveEndRun() {}
  virtual void StopAll() {}
};

class NullSkillRegistry final : public SkillRegistry {};
