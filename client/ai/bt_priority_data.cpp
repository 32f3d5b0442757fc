/*
 * Fills the lane summaries from the check nodes' counts and puts the decision scores back to their
 * starting values.
 */
#include "client/ai/bt_priority_data.h"

#include "client/data/debugb.h"

void BTLineData::SetTreasureInfo(CardCategory type, bool isSpawn, bool isActive, int raise) {
  TreasureType = type;
  isTreasureSpawn = isSpawn;
  isTreasureActive = isActive;
  raiseUpCount = raise;
  if (!isSpawn) AITrapCheck = false;  // a new keep on this lane is a new gamble
}

void BTLineData::SetFirewallTypeCount(int creatureCount, int fire, int water, int earth, int light, int dark) {
  CreatureCount = creatureCount;
  FireCount = fire;
  WaterCount = water;
  EarthCount = earth;
  LightCount = light;
  DarkCount = dark;
}

// Resets the scores and best choices only. The pending action, useCardCount, runCount and
// RunReCalculate keep their values.
void BTPriorityData::ReSetPriority() {
  Debugb::Debug("[AI] Clear Priority Variables");
  executeActionType = BTExecuteAction::None;
  RunBestLineIndex = -1;
  Run = Element = Food = Tool = Spell = 0;
  BestSlotType = CardCategory::None;
  CanFortressSpawn = CanKeepSpawn = true;
  FortressSpawn = KeepSpawn = RaiseUp = Active = CreatureActive = 0;
  BestSpawnFortressLineIndex = 0;
  BestSpawnKeepLineIndex = 0;
  // Lane 0 is a real lane, so -1 stands for no preference here; TryRandomRaiseUp then picks at
  // random.
  BestCoreRaiseUp = -1;
  BestKeepSpawnType = CardCategory::None;
  BestElementType = ElementType::None;
}
