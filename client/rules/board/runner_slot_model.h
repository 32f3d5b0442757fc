#pragma once
// The Runner's equipment: up to three device slots (tools and food) and one element slot per
// element; the battle device, bypasses at a run's stops, destruction and the slot lock.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/rules/board/slot_data.h"
#include "client/rules/const_match.h"
#include "client/rules/model_timers.h"
#include "client/rules/skill_registry.h"

class SkylatchMain;

class RunnerSlotModel {
 public:
  static constexpr int64_t DEFENCE_ITEM_ID = 21000016;

  RunnerSlotModel();
  void Init(SkylatchMain* mainGame);

  bool UseCard(int64_t instantId, const CardData& card, int lineIndex, int lineSlotIndex);
  bool UseDeviceCard(int64_t instantId, const CardData& card, int64_t deviceId);
  bool AddEventSlot(int64_t instantId, const CardData& card, int lineIndex, int lineSlotIndex);
  bool AddEventSlot(int64_t instantId, const CardData& card, DeviceSlotData& target);
  bool AddRunnerElementSlot(int64_t instantId, const CardData& card);
  bool AddRunnerSlot(int64_t instantId, const CardData& card);

  std::shared_ptr<DeviceSlotData> GetDeviceSlotData(ElementType element) const;
  int64_t CheckElement(ElementType element) const;
  std::shared_ptr<DeviceSlotData> GetDeviceSlotDataById(int64_t selectSlotId) const;
  void StartRun() { SelectSlotId = -1; }
  void EndRun() { SelectSlotId = -1; }
  void CrashFirewall(int64_t selectSlotId);
  SkillBaseModel* GetByPass(SkillEventStyle style) const;
  void UseByPass(SkillEventStyle style);

  void DestroySlot(FieldType type, int count);
  void NetDestroySlot(const std::vector<int64_t>& ids);
  void DestroySlot(const SlotData& slot);
  std::vector<std::shared_ptr<DeviceSlotData>> GetDeviceSlot(FieldType type) const;
  bool CanItemDefence(SkillToolStyle style);
  void RefreshSlotDatas();

  std::vector<std::shared_ptr<DeviceSlotData>> GetAllElementSlot() const;
  void AllCounterSlotCounterPlus(int plus);
  void AdjustAllSlotElementPower(int plus);
  void SlotPowerPlus(int plus);

  void SetSlotLock(bool isLock, int timeMs);
  bool IsSlotLock() const { return isSlotLock_; }
  int64_t LockTimer() const { return lockTimer_; }
  // Looks up the skills of every device slot and changes nothing: the skills' timers run on
  // through a pause.
  void SlotTimerPause(bool pause);
  void Stop() { timers_.CancelAll(); }

  std::vector<std::shared_ptr<DeviceSlotData>> SlotDatas;
  std::array<std::shared_ptr<DeviceSlotData>, Const::MAX_ELEMENT_SLOT> ElementSlotDatas;
  int64_t SelectSlotId = -1;
  int slotPower = 0;

 private:
  const CardData* DefaultCard(int64_t id) const;

  SkylatchMain* m_MainGame = nullptr;
  bool isSlotLock_ = false;
  int64_t lockTimer_ = 0;
  int64_t prevTickLockTimer_ = 0;
  ModelTimers timers_;
  ModelTimers::Id lockCountdown_ = 0;
  std::vector<std::unique_ptr<SlotData>> eventSlots_;  // temporary holders of event cards' skills
};
