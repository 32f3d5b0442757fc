/*
 * Holds the data that passes from the check nodes to the action nodes. The check nodes rewrite one
 * BTLineData per lane, while BTPriorityData carries the scores, the chosen action type and the
 * pending call with its arguments. The blackboard fills and clears that pending part, and the
 * action nodes read the rest.
 */
#pragma once
// The training AI's per-lane summary and its one decision record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/data/enums.h"
#include "client/data/records.h"

class CreatureSlotData;

enum class BTExecuteAction : int {
  None = 0,
  FortressSpawn = 1,
  KeepSpawn = 2,
  Complete = 3,
  RaiseUp = 4,
  Active = 5,
  CreatureActive = 6,
  Run = 7,
  Item = 8,
  Potion = 9,
  Spell = 10,
  RunCard = 11,
  RandomCard = 12,
};

struct BTLineData {
  CardCategory TreasureType = CardCategory::None;
  bool isTreasureSpawn = false;
  bool isTreasureActive = false;
  int32_t raiseUpCount = 0;
  // Survives refreshes while a keep stands on the lane; SetTreasureInfo drops it once the lane has
  // none.
  bool AITrapCheck = false;
  int32_t CreatureCount = 0;
  int32_t FireCount = 0, WaterCount = 0, EarthCount = 0, LightCount = 0, DarkCount = 0;

  void SetTreasureInfo(CardCategory type, bool isSpawn, bool isActive, int raise);
  void SetFirewallTypeCount(int creatureCount, int fire, int water, int earth, int light, int dark);
};

struct BTPriorityData {
  using WaitFunc = std::function<bool(int64_t id, int line, int slot)>;

  BTExecuteAction executeActionType = BTExecuteAction::None;
  // Gets nextId, nextLineIndex and nextSlotIndex on each try; true means done. Empty means nothing
  // is pending.
  WaitFunc waitNextFunc;
  // Makes DemonNormalActionNode retry the pending action instead of starting a new one.
  bool IsReadyExecuteAction = false;
  int64_t nextId = 0;
  int64_t nextSlotID = 0;
  std::shared_ptr<CardData> nextCardData;
  std::shared_ptr<CreatureSlotData> nextTarget;
  std::string nextDebugName;
  int32_t nextLineIndex = -1, nextSlotIndex = -1;
  bool isRunAction = false;
  int32_t RunBestLineIndex = -1;
  bool RunReCalculate = false;
  int32_t Run = 0, Element = 0, Food = 0, Tool = 0, Spell = 0;
  int32_t useCardCount = 0;
  int32_t runCount = 0;
  CardCategory BestSlotType = CardCategory::None;
  bool CanFortressSpawn = true, CanKeepSpawn = true;
  int32_t FortressSpawn = 0, KeepSpawn = 0, RaiseUp = 0, Active = 0, CreatureActive = 0;
  int32_t BestSpawnFortressLineIndex = 0;
  int32_t BestSpawnKeepLineIndex = 0;
  int32_t BestCoreRaiseUp = -1;
  CardCategory BestKeepSpawnType = CardCategory::None;
  ElementType BestElementType = ElementType::None;

  void ReSetPriority();
};
