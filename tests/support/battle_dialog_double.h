#pragma once
// The firewall battle dialog as the Runner AI meets it, without its views: set up for each
// battle (the matching device, the cost figures written to the board's battle record), then
// the decision applied as the HUD applies it (the run pays the total and breaks every
// subroutine; giving up lets all of them fire).
#include <memory>

#include "client/ai/ai_actions.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/skylatch_main.h"

class BattleDialogDouble : public AIBattleDialog {
 public:
  explicit BattleDialogDouble(SkylatchMain& main) : main_(main) {}

  // The battle state began: the creature being accessed and its device; writes
  // `Battle.ExpectFullManaCost` and `Battle.PassiveManaCost`.
  void Prepare();
  void Close();

  bool IsActive() const override { return active_; }
  void ActivateHidden() override { active_ = true; }
  void SetAllCheck(bool all) override { allChecked_ = all; }
  void OnResult(bool run) override;

  // The cost figures, as the dialog computes them.
  struct Costs {
    int elementCost = 0;     // credit of the power boost the device needs
    int stepAmount = 0;      // subroutines per credit step (0: the device breaks none)
    int stepCredit = 0;      // credit per step
    int passiveCost = 1;     // the creature's extra credit per subroutine
    int extraCost = 0;       // the rows' own extra credit, summed
    int rows = 0;            // shown subroutine rows
    int expectFull = 0;
    int total = 0;           // what a run with everything selected is charged
  };
  static Costs Compute(SkylatchMain& main, const CreatureSlotData& creature, const DeviceSlotData* device);
  // The first element slot holding the creature's element or Light.
  static std::shared_ptr<DeviceSlotData> MatchingDevice(SkylatchMain& main, const CreatureSlotData& creature);

  int runs = 0, giveUps = 0;

 private:
  SkylatchMain& main_;
  std::weak_ptr<CreatureSlotData> creature_;
  std::weak_ptr<DeviceSlotData> device_;
  Costs costs_;
  bool active_ = false, allChecked_ = false, prepared_ = false;
};
