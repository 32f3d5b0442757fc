#pragma once
// The skill registry of one match: creates each card's skills by skill type through a fixed
// table, numbers them the same way on both clients, keeps every live skill and runs their
// hooks when the board, the run or a skill packet calls for it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/rules/model_timers.h"
#include "client/rules/skill_registry.h"

class SkillModel final : public SkillRegistry {
 public:
  SkillModel();
  ~SkillModel() override;

  void Init(SkylatchMain* mainGame) override;

  // The skill class of a type, or nullptr for a type without one (None).
  static std::unique_ptr<SkillBaseModel> Create(SkillType type);
  // Instance ids derive from the holding card play's instance id, so both clients agree:
  // root = instantId x 1000 + call x 100 (call: how often this play's skills were made),
  // skill k of the card (k from 1) = root + k.
  static constexpr int64_t kIdsPerPlay = 1000;
  static constexpr int64_t kIdsPerCall = 100;

  std::vector<SkillBaseModel*> AddSkill(RacesType side, SlotData& slot) override;
  void RemoveSkill(int64_t instantId) override;
  void RemoveSkills(const std::vector<int64_t>& instantIds) override;
  SkillBaseModel* GetSkillBaseModel(int64_t instantId) override;
  SkillBaseModel* GetSkillBaseModelByRecord(int64_t skillNum);
  SkillBaseModel* GetSkillBaseModel(SkillType type, int style);
  SkillBaseModel* GetMatchSkillStyle(SkillType type, int style) override { return GetSkillBaseModel(type, style); }
  bool UseSkill(SlotData& slot, RacesType side) override;
  bool UseSkill(SlotData& slot, int64_t instantId, RacesType side) override;
  bool UseSkill(SkillType type, int style, SlotData* slot, RacesType side) override;
  void CoreSkill(SlotData& slot, RacesType side);
  void DoubleSkill(SlotData& slot, RacesType side) override;
  void UseFieldObjectActiveSkill(int lineIndex, int slotIndex, CreatureSlotData& object) override;
  void UseRaiseUpSkill(CreatureSlotData& object) override;
  void RunnerDestroySkill(const std::vector<int64_t>& instantIds, SlotData& slot) override;
  void UseShowAccessCardPickSkill() override;
  bool SkillEffect(CreatureSlotData& server, std::function<void()> endAction = nullptr) override;
  void ActiveEndRun() override;
  void NetUseSkill(int64_t instantId, int targetStage, int lineIndex, bool result, int other) override;
  void NetEndSkill() override;
  const SkillData* GetSkillData(int64_t instantId) const override;
  std::string GetPassiveSkillDataFromSkills(const std::vector<int64_t>& ids, int style) override;
  void PauseSkill(bool pause) override;
  void StopAll() override;
  void Stop() { StopAll(); }

  void SetExtraPickChance(int percent);
  int GetExtraPickChance() const { return extraAccessHandChance; }
  bool IsBadPickCardChance() const { return badPickChance > 0; }
  void SetBadPickChance(int change);
  int BadPickChance() const { return badPickChance; }
  SkillBaseModel* GetBadCardChanceSkill();
  int LightOfDarknessCount() const { return lightOfDarknessSkillCount; }
  void SetLightOfDarknessCount(int value) { lightOfDarknessSkillCount = value < 0 ? 0 : value; }
  // The treasures holding the darkness over the Runner's elements, oldest first.
  std::vector<int64_t>& LightHolders() { return lightHolders_; }

  // Live skills in creation order (stand-by ones included).
  std::vector<SkillBaseModel*> Skills() const;
  size_t Count() const;
  std::vector<SkillBaseModel*> CoreBuffSkills() const { return coreBuffSkills; }
  bool IsPause() const { return isPause_; }

  // The holder of a slot for a skill to keep (weak for board units and Runner slots).
  SlotRef MakeRef(SlotData* slot) const;
  // Registry-owned waits: they outlive a removed skill but end when the match stops.
  void After(double seconds, std::function<void()> fn);

  // Entry into the registry: skills taken out while it is held are freed when the outermost
  // entry ends, so no hook runs on a freed skill.
  class Guard {
   public:
    explicit Guard(SkillModel& m) : m_(m) { ++m_.depth_; }
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    SkillModel& m_;
  };

 private:
  std::vector<std::unique_ptr<SkillBaseModel>>::iterator Find(int64_t instantId);
  void Take(std::vector<std::unique_ptr<SkillBaseModel>>::iterator it);
  void ReverseSpawnCreatureBySkill(int lineIndex);
  void DeactiveCreatureBySkill(int lineIndex);
  void EndRunRemoveSkills(int lineIndex);

  SkylatchMain* m_mainGame = nullptr;
  std::vector<std::unique_ptr<SkillBaseModel>> playingSkills;
  std::vector<std::unique_ptr<SkillBaseModel>> retired_;
  std::vector<SkillBaseModel*> coreBuffSkills;
  std::map<int64_t, int> callsPerPlay_;
  std::vector<int64_t> lightHolders_;
  bool isPause_ = false;
  int extraAccessHandChance = 0;
  int lightOfDarknessSkillCount = 0;
  int badPickChance = 0;
  int depth_ = 0;
  ModelTimers timers_;
};
