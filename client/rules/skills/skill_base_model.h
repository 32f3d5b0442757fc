#pragma once
// Base of the thirteen skill classes: one live skill of a card on the board, with its hooks
// (card use, object actions, run steps, run end, shared random outcomes), its timers and its
// avatar-state watch. Created only by the registry (SkillModel).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/data/enums.h"
#include "client/data/records.h"
#include "client/rules/board/buff_container_data.h"
#include "client/rules/model_timers.h"

class SkylatchMain;
class SkillModel;
class SlotData;
class CreatureSlotData;
class DeviceSlotData;
class PlayerData;
class PlayerModel;

// A slot a skill keeps across frames. Board units and Runner slots are held weakly, so a
// slot that left the board reads as gone; other holders (event slots) live for the match.
class SlotRef {
 public:
  SlotRef() = default;
  SlotRef(SlotData* raw, std::weak_ptr<SlotData> weak, bool shared) : raw_(raw), weak_(std::move(weak)), shared_(shared) {}
  SlotData* Get() const { return shared_ ? (weak_.expired() ? nullptr : raw_) : raw_; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  SlotData* raw_ = nullptr;
  std::weak_ptr<SlotData> weak_;
  bool shared_ = false;
};

class SkillBaseModel {
 public:
  SkillBaseModel() = default;  // a skill with no effect of its own (the registry makes real ones)
  virtual ~SkillBaseModel() = default;
  SkillBaseModel(const SkillBaseModel&) = delete;
  SkillBaseModel& operator=(const SkillBaseModel&) = delete;

  // Binds the skill to its match, owner and chart row under the ids the registry derived.
  void Init(SkylatchMain* mainGame, SkillModel* registry, RacesType side, const SkillData& skillData, int64_t rootID,
            int64_t instantId, const CardData& usedCard);

  // ---- hooks (slot order) ----
  virtual void ActiveSkill(int selectLine, int selectSlot, SlotData* slot);
  virtual void RunnerDestroySkill(SlotData* /*slot*/) {}
  virtual void PassiveSkill(SlotData* /*creature*/) {}
  virtual void AccessCardPickSkill() {}
  virtual void RaiseUpSkill(CreatureSlotData* /*creature*/) {}
  virtual void FieldObjectActiveSkill(int selectLine, int selectSlot, SlotData* slot) {
    SkillBaseModel::ActiveSkill(selectLine, selectSlot, slot);
  }
  virtual void DeActiveSkill();
  bool ReadyCheckSkill();
  virtual bool UseSkill(SlotData* /*slot*/, RacesType /*player*/) { return false; }
  virtual int DoubleSkill(SlotData* /*slot*/, RacesType /*player*/) {
    ++DoubleUp;
    return 0;
  }
  virtual void RunEnd() {}
  virtual void NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool /*result*/, int /*other*/) {}
  virtual std::string GetPassiveSkillData() { return {}; }
  virtual void RemoveStandBy();
  void SkillActiveTiming(StateAvatar state);
  virtual void RunStart(int /*lineIndex*/) {}
  virtual void EncounterCreature() {}
  virtual void ThroughCreature() {}
  virtual void RunFail() {}
  virtual void AccessHand() {}
  virtual bool EndAccess(int /*lineIndex*/) { return true; }
  virtual void OpenTreasure(int /*lineIndex*/) {}

  // ---- shared steps ----
  void UpdateTimer();
  // Sends this skill's shared random outcome; both clients apply it in NetUseSkill.
  void useSkill_syn(int lineIndex, int stageIndex, int result, int other);
  void AvatarStateSubscribe();

  const SkillData& GetSkillData() const { return data; }
  int64_t GetUsedCardID() const { return usedCardID; }
  int GetBuffer() const { return bufferNumber; }
  RacesType GetRacesType() const { return owner; }
  bool IsRemoveTarget() const { return removeStandBy; }
  bool CheckUseType(RacesType side) const { return side == RacesType::None || side == owner; }
  int Style() const { return data.style; }
  int64_t ProduceTimer() const { return produceTimer; }
  bool IsRetired() const { return retired_; }
  void Retire() { retired_ = true; }

  int64_t InstantId = 0;
  int64_t RootId = 0;      // shared by every skill of one card play
  int64_t usedCardID = 0;  // the card that carried the skill
  RacesType owner = RacesType::None;
  CardCategory usedCardCategory = CardCategory::None;
  std::string usedCardName;
  SkillData data;
  int Count = 0;
  int64_t CoolTimer = 0;
  int64_t RemainTimer = 0;
  int64_t produceTimer = 0;
  bool ReadyToUse = false;
  int DoubleUp = 0;
  bool IsPause = false;
  bool removeStandBy = false;
  int bufferNumber = 0;
  int64_t prevTick = 0;

 protected:
  SkylatchMain& Main() const { return *m_MainGame; }
  SkillModel& Registry() const { return *registry_; }
  PlayerData& Owner() const;
  PlayerModel& OwnerModel() const;
  PlayerData& RunnerData() const;
  PlayerData& DemonData() const;
  bool IsMyPacket(RacesType side) const;
  std::string Text(const char* id) const;
  void SystemMsg(const char* id) const;
  void RunMsg(const char* id, RacesType sender) const;  // the same text for both sides
  SlotRef Ref(SlotData* slot) const;

  // Buffs laid by this skill (buffID = InstantId), and their removal.
  std::optional<std::vector<BuffData>> AddBuff(SlotData& slot, int amount, BuffType type, bool isSubBuff = false);
  void RemoveOwnBuff(SlotData& slot) const;

  // Timers and watches that end with the skill; callbacks run under the registry's guard.
  ModelTimers::Id Watch(std::function<int64_t()> getter, std::function<void(int64_t)> onChange, bool deliverFirst);
  ModelTimers::Id After(double seconds, std::function<void()> fn);
  // A wait that outlives the skill but not the match (SP speed routines).
  void MatchAfter(double seconds, std::function<void()> fn) const;

  SkylatchMain* m_MainGame = nullptr;
  SkillModel* registry_ = nullptr;
  ModelTimers timers_;

 private:
  bool retired_ = false;
};

// d% of x in single precision, rounded half to even or floored.
int PercentRound(int x, int percent);
int PercentFloor(int x, int percent);
