#pragma once
// The holders of cards on the board: SlotData (base, also the temporary holder of an event
// card's skills), CreatureSlotData (a Demon server or firewall creature) and DeviceSlotData
// (a Runner device or element slot).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/data/records.h"
#include "client/rules/board/buff_container_data.h"
#include "client/rules/model_timers.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

class SkillBaseModel;
class SkillRegistry;

class SlotData {
 public:
  SlotData();
  virtual ~SlotData() = default;
  SlotData(const SlotData&) = delete;
  SlotData& operator=(const SlotData&) = delete;

  // `defaultCard` is the chart's card of the same number (the card itself when none is given).
  virtual void Set(const CardData& card, const CardData* defaultCard = nullptr);
  // Attaches a skill; a timed skill's production progress is mirrored when `registry` is given.
  virtual void AddActiveSkill(SkillBaseModel& skill, int selectLine, int selectSlotIndex, SlotData* slotData,
                              bool excuteSkill, SkillRegistry* registry = nullptr);
  virtual void AddPassiveSkill(SkillBaseModel& skill);

  void ReCalculatePower();
  void AddPowerPlus(int power);
  void AddPowerMultiply(int percent);
  bool IsTargetPower() const;
  int GetTotalPower() const { return powerOrigin + powerPlus; }
  int GetActiveMana() const { return ActiveMana; }
  void ActionProduce(int amount) { ProduceAction += amount; }
  void ResetActiveSkill();
  std::vector<int64_t> SetNotDestroySkills(const std::vector<int64_t>& keep);
  void AddSkill(int64_t id);
  void RemoveSkill(int64_t id);
  const std::vector<int64_t>& GetActiveSkillList() const { return activeSkillIds; }
  const std::vector<int64_t>& GetPassiveSkillList() const { return passiveSkillIds; }
  void RemoveActiveSkill();

  int64_t InstantId = 0;
  int64_t ProducePoint = 0;
  int64_t ProducePointMax = 0;
  std::vector<int64_t> SkillIds;
  CardData Card;
  CardData DefaultCard;
  int32_t Dice = 0;
  int32_t Power = 0;
  int32_t Token = 0;
  int32_t FoodToken = 0;
  int32_t ActiveMana = 0;
  int32_t ProduceAction = 0;
  std::shared_ptr<BuffContainerData> Buff;
  std::string PowerType;
  int32_t powerOrigin = 0;
  int32_t powerPlus = 0;
  int32_t powerMultiply = 0;
  bool isActiveTimer = false;
  std::vector<int64_t> activeSkillIds;
  std::vector<int64_t> passiveSkillIds;

 protected:
  ModelTimers timers_;
  ModelTimers::Id produceWatch_ = 0;
};

class CreatureSlotData : public SlotData {
 public:
  CreatureSlotData(const CardData& card, int stageIndex, int lineIndex, int64_t instantId,
                   const CardData* defaultCard = nullptr);
  void Set(const CardData& card, const CardData* defaultCard = nullptr) override;

  bool CheckRaiseUp(int /*point*/) const { return RaiseAmount < RaiseAmountMax; }
  bool CanComplete() const { return RaiseAmountMax > 0 && RaiseAmount == RaiseAmountMax; }
  void RaiseUp(int point);
  void StartCrashTimer(int64_t max) {
    CrashTimer = 0;
    CrashTimerMax = max;
  }
  void Crashed() { CrashTimer = CrashTimerMax = 0; }
  void SetState(std::string state) { stateTerminal = std::move(state); }
  void Deactive(const CardData& card);

  int32_t StageIndex = 0;
  int32_t LineIndex = 0;
  bool IsReSet = false;
  bool IsActive = false;
  bool IsOpen = false;
  bool IsComplete = false;
  int32_t RaiseAmount = 0;
  int32_t RaiseAmountMax = 0;
  int64_t CrashTimer = 0;
  int64_t CrashTimerMax = 0;
  bool IsShowObject = true;
  std::string stateTerminal;
  bool reverseSpawnTarget = false;
  bool deActiveTarget = false;
};

class DeviceSlotData : public SlotData {
 public:
  DeviceSlotData(int64_t instantId, const CardData* card, int slotIndex, int slotSize,
                 const CardData* defaultCard = nullptr);
  void ActiveElement(int64_t instanceID, const CardData& card, int slotIndex, const CardData* defaultCard = nullptr);
  void RemoveElement();
  bool IsSetCard() const { return IsSet; }
  // Each change of IsSet through ActiveElement or RemoveElement.
  rx::Observable<rx::Unit> SetChanges() const { return setChanges_.AsObservable(); }

  int32_t SlotIndex = -1;
  int32_t SlotSize = -1;
  bool IsSet = false;

 private:
  void SetIsSet(bool isSet);
  rx::Subject<rx::Unit> setChanges_;
};

// Lower-case element name ("fire"), the power icon's key; empty for no element.
std::string ElementPowerType(ElementType element);
