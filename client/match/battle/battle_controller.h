#pragma once
// The firewall battle without its view: the creature's subroutine rows, the Runner's device,
// the credit a run costs, the skills that will fire and the one decision of the battle. The
// battle dialog shows it; the training AI answers it headless through AIBattleDialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/ai_actions.h"
#include "client/data/enums.h"

class SkylatchMain;
class CreatureSlotData;
class DeviceSlotData;
struct SkillData;

class BattleController : public AIBattleDialog {
 public:
  struct Row {
    int64_t SkillId = 0;   // chart id of the skill
    int32_t ExtraCost = 0;  // extra credit that breaking it costs
    std::string Desc;
    bool On = false;       // to be broken
    bool Crashed = false;  // fired
  };
  // The device's costs, kept as numbers (the view only shows them).
  struct DeviceCost {
    int32_t PowerUp = 0;        // power the device lacks against the creature
    int32_t PowerUpCredit = 0;  // credit of that boost
    bool CanBoost = true;       // false: the boost is needed but its step size is 0
    int32_t amountSubRoutine = 0;
    int32_t creditSubRoutine = 0;
    bool HasBoostSkill = false;
  };

  // Whole steps of `amount` needed to cover `count`, rounded up; 0 when either is not positive
  // (a step size of 0 means the rule does not apply).
  static int32_t CeilSteps(int64_t count, int64_t amount);
  // A row's extra credit: the amount of a Creature skill of the reverse-spawn mana style.
  static int32_t SubroutineCost(const SkillData& skill);

  void Init(SkylatchMain* mainGame) { m_MainGame = mainGame; }
  // Sets up one battle (any earlier one is forgotten): rows for the creature's active,
  // non-passive skills in order, the device's costs, and the expected cost written to the
  // board model's battle record at once.
  void Setup(RacesType races, std::shared_ptr<CreatureSlotData> creature, std::shared_ptr<DeviceSlotData> device,
             std::function<void(bool)> resultCallBack);
  void Clear();

  // Selection. Rows and device may be selected while locked (the AI selects that way).
  void SetAllCheck(bool isAllCheck) override;
  void ToggleRow(size_t index);
  void SelectDevice(bool on);
  bool IsAllOn() const;

  // Decisions. Run with no device or too little credit is refused with the notice's string id
  // (floating text); otherwise the result callback gets the decision once per battle.
  std::string OnClickAction();
  void OnClickCancel() { OnResult(false); }
  void OnResult(bool run) override;

  // AIBattleDialog: headless, "active" is the set-up battle not yet left.
  bool IsActive() const override { return active_; }
  void ActivateHidden() override { active_ = true; }
  void SetActive(bool active) { active_ = active; }

  // The first row of that skill shows as crashed; false when none matches.
  bool CrashSubroutine(int64_t skillId);

  // Reads.
  const std::vector<Row>& Rows() const { return rows_; }
  const DeviceCost& Device() const { return cost_; }
  const std::shared_ptr<DeviceSlotData>& DeviceData() const { return device_; }
  const std::shared_ptr<CreatureSlotData>& Creature() const { return creature_; }
  bool IsDeviceSelected() const { return deviceSelected_; }
  int32_t SubRoutineCount() const { return subRoutineCount_; }
  int32_t TotalCredit() const { return totalCredit_; }
  int32_t PassiveManaCost() const { return passiveManaCost_; }
  int32_t ExpectFullManaCost() const { return expectFullManaCost_; }
  // Credit shown beside the selected rows: the device's step rule on the selected count.
  int32_t SubRoutineCredit() const;
  const std::vector<int64_t>& SelectCrashSkills() const { return crashSkills_; }
  // Instance id of the selected device, -1 with none selected.
  int64_t SelectedDeviceInstantId() const;
  bool IsRunner() const { return isRunner_; }
  bool IsDecided() const { return decided_; }
  // The run button works: a Runner battle with a device, not yet decided and not locked.
  bool CanRun() const;
  bool IsLocked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  bool IsSetUp() const { return creature_ != nullptr; }

 private:
  void ReadDeviceCost();
  void CalcCachingJob();
  void UpdateTotalCredit();

  SkylatchMain* m_MainGame = nullptr;
  std::shared_ptr<CreatureSlotData> creature_;
  std::shared_ptr<DeviceSlotData> device_;
  std::function<void(bool)> resultCallBack_;
  std::vector<Row> rows_;
  DeviceCost cost_;
  std::vector<int64_t> crashSkills_;
  bool deviceSelected_ = false;
  int32_t subRoutineCount_ = 0;
  int32_t totalCredit_ = 0;
  int32_t passiveManaCost_ = 1;
  int32_t expectFullManaCost_ = 0;
  bool isRunner_ = false;
  bool decided_ = false;
  bool locked_ = false;
  bool active_ = false;
};
