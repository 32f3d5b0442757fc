#pragma once
// The rules model's view of the match's skill registry: the hooks the board, slot and side
// models and the match presenter call. SkillModel (client/rules/skills/) is the registry of a
// real match; NullSkillRegistry gives a match in which no card has an effect beyond placement.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "client/data/records.h"
#include "client/rules/skills/skill_base_model.h"

class SlotData;
class CreatureSlotData;
class SkylatchMain;

enum class SkillEventStyle : int32_t {
  None = 0,
  Credit = 1,
  BypassFirst = 2,
  BypassServer = 3,
  GetStamina = 4,
  PowerUp = 5,
  Gamble_PowerUp_LineRandomOneTarget = 6,
  ShadowRun = 7,
  SkillRunForceQuit = 8,
  EmptySkill_1 = 9,
  CreatureDeActiveAllSkillX = 10,
  RunnerDefeatExtraCost = 11,
  CreditPerActiveCreatures = 12,
  PowerDownActiveCreatures = 13,
  LinePowerUp = 14,
  EmptySkill_4 = 15,
  CreatureRemove = 16,
  CreatureDeActive = 17,
  CounterSlotCounterPlus = 18,
  GambleCounterSlotCounterPlus = 19,
  Gamble_CreatureRemove_RunSuccess = 20,
  LineCreatureDebuffPower = 21,
  RandomCreaturePowerDown = 22,
  GambleRandomCreaturePowerDown = 23,
  GetMana_CounterSum = 24,
  CreatureDeActive_RunSuccess = 25,
  RunSuccessGetMana = 26,
  GambleRunSuccessGetMana = 27,
  ElementPowerUp = 28,
  GetCreatureActiveMana = 29,
  GambleManaGet = 30,
  StaminaBoost = 31,
  RunLinePowerDown = 32,
  CreatrueBuffRemove_OneTarget = 33,
  Gamble_CreatureBuffRemove_All = 34,
  GetMana = 35,
  EmptySkill_3 = 36,
  CreatureDeActive_OneTarget = 37,
  Gamble_CreatureRemove_EndRun = 38,
  Gamble_CreatureDeActive_EndRun = 39,
  Gamble_LineCreaturePowerUp = 40,
  Gamble_PowerUp = 41,
  CreatureRemove_OneTarget = 42,
  Gamble_GetStamina = 43,
  CreatureBuffRemove_Line = 44,
  EmptySkill_2 = 45,
  ForestOfNight = 46
};

enum class SkillToolStyle : int32_t {
  None = 0,
  Regeneration = 1,
  DefenceItemSlot = 2,
  Reduce_Element_Cost = 3,
  CoreExtraCost = 4,
  ReduceSpellCardCost = 5,
  ExtraPickAceessHand = 6,
  RunFailDestoryItem = 7,
  ExtraCounter = 8,
  ExtraDefenceItem = 9,
  GambleRegenMana = 10,
  ExtraManaGetCounterSum = 11
};

class SkillRegistry {
 public:
  virtual ~SkillRegistry() = default;
  virtual void Init(SkylatchMain* /*mainGame*/) {}
  // Creates the skills of the slot's card for `side`; returns the new skills (owned here).
  // The caller attaches them to the slot (SlotData::AddActiveSkill).
  virtual std::vector<SkillBaseModel*> AddSkill(RacesType /*side*/, SlotData& /*slot*/) { return {}; }
  // Ends one skill (stand-by) and takes it out of the registry.
  virtual void RemoveSkill(int64_t /*instantId*/) {}
  // The live skill with that instance id, or nullptr.
  virtual SkillBaseModel* GetSkillBaseModel(int64_t /*instantId*/) { return nullptr; }
  // Ends the listed skills (their slot is gone) and takes them out at once.
  virtual void RemoveSkills(const std::vector<int64_t>& /*instantIds*/) {}
  // Uses every skill of the slot for `side` (a Core server takes the core path).
  virtual bool UseSkill(SlotData& /*slot*/, RacesType /*side*/) { return false; }
  // Uses one live skill of the slot; its answer (a true answer ends the run).
  virtual bool UseSkill(SlotData& /*slot*/, int64_t /*instantId*/, RacesType /*side*/) { return false; }
  // Uses the last live skill of that type and style.
  virtual bool UseSkill(SkillType /*type*/, int /*style*/, SlotData* /*slot*/, RacesType /*side*/) { return false; }
  virtual void DoubleSkill(SlotData& /*slot*/, RacesType /*side*/) {}
  virtual SkillBaseModel* GetMatchSkillStyle(SkillType /*type*/, int /*style*/) { return nullptr; }
  virtual void UseFieldObjectActiveSkill(int /*lineIndex*/, int /*slotIndex*/, CreatureSlotData& /*object*/) {}
  virtual void UseRaiseUpSkill(CreatureSlotData& /*object*/) {}
  virtual void RunnerDestroySkill(const std::vector<int64_t>& /*instantIds*/, SlotData& /*slot*/) {}
  virtual void UseShowAccessCardPickSkill() {}
  // Trap check when a trap server opens: whether the trap fires.
  // The trap check of a server the Runner runs into; a fired trap is queued with `endAction`,
  // which runs after its animation.
  virtual bool SkillEffect(CreatureSlotData& /*server*/, std::function<void()> /*endAction*/ = nullptr) {
    return false;
  }
  virtual void ActiveEndRun() {}
  // Receivers of "UseSkillResponse" and "EndSkillResponse".
  virtual void NetUseSkill(int64_t /*instantId*/, int /*targetStage*/, int /*lineIndex*/, bool /*result*/,
                           int /*other*/) {}
  virtual void NetEndSkill() {}
  virtual const SkillData* GetSkillData(int64_t /*instantId*/) const { return nullptr; }
  virtual std::string GetPassiveSkillDataFromSkills(const std::vector<int64_t>& /*ids*/, int /*style*/) { return {}; }
  virtual void PauseSkill(bool /*pause*/) {}
  // The match stops: every skill ends, and every wait a skill started.
  virtual void StopAll() {}
};

class NullSkillRegistry final : public SkillRegistry {};
