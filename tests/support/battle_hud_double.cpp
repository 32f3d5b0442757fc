/*
 * Drives the real battle controller through one firewall battle and turns its decision into the
 * model's run or give-up. OnBattleStart hands the controller a callback, and whoever answers the
 * controller thereby reaches OnDecision, which reads the device, credit and skills back from it.
 */
#include "tests/support/battle_hud_double.h"

#include "client/match/battle/creature_battle_view.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

BattleHudDouble::BattleHudDouble(SkylatchMain& main) : main_(main) { controller_.Init(&main); }

void BattleHudDouble::OnBattleStart() {
  auto creature = main_.BattleField().GetAccessSlotData();
  if (!creature) return;
  auto device = CreatureBattleView::MatchingDevice(main_, *creature);
  // The callback captures `this`, so this object must stay in place while the controller holds it.
  controller_.Setup(RacesType::Runner, creature, device, [this](bool run) { OnDecision(run); });
  // The dialog opens hidden until the Runner's player brings it up.
  controller_.SetActive(false);
}

void BattleHudDouble::OnBattleEnd() {
  controller_.Clear();
  controller_.SetActive(false);
}

// A decision without a creature, or after the battle state has passed, is dropped and counted
// nowhere.
void BattleHudDouble::OnDecision(bool run) {
  auto creature = controller_.Creature();
  if (!creature || main_.GetStateRun() != StateRun::BattleFirewall) return;
  auto& runner = main_.Runner();
  const int64_t deviceId = controller_.SelectedDeviceInstantId();
  main_.RunnerSlot().SelectSlotId = deviceId;
  if (run) {
    ++runs;
    PlayRunPacket p;
    p.racesType = RacesType::Runner;
    p.stateRun = StateRun::BreakReadyFirewall;
    main_.Relay().PlayRun(p, nullptr);
    runner.Data().UseCredit(controller_.TotalCredit());
    runner.ActionFirewallBreak(*creature, deviceId, controller_.SelectCrashSkills(), false);
    return;
  }
  ++giveUps;
  // The full skill list is passed, so every subroutine fires.
  runner.ActionFirewallBreak(*creature, deviceId, creature->GetActiveSkillList(), true);
}
