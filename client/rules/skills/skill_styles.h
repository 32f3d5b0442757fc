/*
 * Gives names to the numbers that skill rows carry in `style`. A number has meaning only together
 * with the row's skill type: style 1 is Regeneration for a treasure but ElementDestroy for a core.
 * The values must therefore match the chart data, and renumbering one silently gives existing rows
 * another effect.
 */
#pragma once
// The style enumerations, one per skill class: a skill row's `style` read as its class's
// enumeration selects the effect.
#include <cstdint>

enum class SkillTreasureStyle : int32_t {
  None = 0,
  Regeneration = 1,
  PowerPlus = 2,
  RaiseUpCredit = 3,
  RegenDevilSP = 4,
  RegenRunnerSP = 5,
  PickBadCardChance = 6,
  ElementPowerDown = 7,
  GambleElementPowerDown = 8,
  CompleteManaGet = 9,
  ProduceMana = 10,
  GambleProduceMana = 11,
  ManaGet_RunnerStealFund = 12,
  Gamble_ExtraMana = 13,
  Gamble_CompleteManaGet = 14,
  AllElementPowerDown = 15
};

enum class SkillCoreStyle : int32_t {
  None = 0,
  ElementDestroy = 1,
  RandomElementDestroy = 2,
  PowerUp = 3,
  RandomPowerUp = 4,
  DevilGetSpRegenSpeed = 5,
  RunnerGetSpRegenSpeed = 6,
  DevilGetSpRegenSpeedCounter = 7,
  RunnerGetSpRegenSpeedCounter = 8,
  ItemDestory = 9,
  Gamble_ItemDestory = 10
};

enum class SkillTrapStyle : int32_t {
  None = 0,
  ElementDestroy = 1,
  LockAction = 2,
  BadCardPickChance = 3,
  Gamble_AllElementDestory = 4
};

// The registry looks up styles 1 and 4 of this type by plain number, so a change to those values
// must be made there too.
enum class SkillActiveTrapStyle : int32_t {
  None = 0,
  BadCardPickChance = 1,
  DismentleTool = 2,
  Gamble_DismentleTool_All = 3,
  DismentleResource = 4,
  Gamble_DismentleResource_All = 5
};

// SkillEventStyle is declared with the registry interface (the slot model uses its bypass
// styles); its values are listed there in full.

enum class SkillKeepEventStyle : int32_t {
  None = 0,
  RunReStart = 1,
  PowerDown_UntilNextRunEnd = 2,
  AddRunStopSkill = 3,
  Gamble_AddMana = 4,
  CostMana_KeepAccess = 5,
  ForceActiveCreatures = 6,
  DeActive_Line_RunEnd = 7,
  PowerUp_Line = 8,
  Remove_Target_ThroughCreature = 9,
  CostMana_RunFail = 10
};

// SkillToolStyle is declared with the registry interface as well (the defence asks for it).

enum class SkillToolEventStyle : int32_t {
  // ToolEventSkillModel::ActiveSkill accepts only 1 to 5; a new value has no effect until that
  // range is widened.
  None = 0,
  CounterUp = 1,
  CounterUp_Gamble = 2,
  ManaGet_CounterSum_ToolDismentle = 3,
  ManaGet_ToolDismentle = 4,
  ManaGet_Gamble = 5
};

// No effect is named yet, so None is the sole enumerator.
enum class SkillFoodEventStyle : int32_t { None = 0 };

enum class SkillCreatureStyle : int32_t {
  None = 0,
  Element = 1,
  Resource = 2,
  LockAction = 3,
  EndRun = 4,
  LockSlot = 5,
  DecreaseSP = 6,
  ElementPowerDown = 7,
  GambleElementDestroy = 8,
  DestroyRunnerItem = 9,
  ReverseSpawn_ManaUse = 10
};

enum class SkillCreaturePassiveStyle : int32_t {
  None = 0,
  ExtraCredit_OnBattle = 1,
  RemoveCreatureOnAllSkillDestroyed_RunEnd = 2,
  GamblePowerUp_OnBattle = 3,
  StaminaSlow_Active = 4,
  ManaGet_ThroughCreature = 5,
  Gamble_ElementPowerDown_OnBattle = 6,
  NextCreaturePowerUp_ThroughCreature = 7,
  GetActiveMana_RunFail = 8,
  ReduceActiveMana_ThroughCreature = 9,
  StaminaBoost_CreatureActive = 10,
  Gamble_PowerUp_Spawn = 11,
  Gamble_ActiveManaDown_ReverseSpawn = 12
};

enum class SkillElementStyle : int32_t {
  None = 0,
  // Numbering starts at 4; rows with style 1, 2 or 3 match no name here. Keep the gap, because
  // closing it would shift the meaning of the later values.
  Power = 4,
  Gamble_GetMana_ThroughCreature = 5,
  Gamble_Power_OnBattle = 6,
  ManaTurnBack_ThroughCreature = 7,
  SlowStamina_ThroughCreature = 8,
  Gamble_CreaturePowerDown_OnBattle = 9,
  CounterPowerUp_OnBattle = 10,
  CounterManaGet_OnBattle = 11,
  CoreManaGet_OnCoreRaiseUp = 12,
  BoostStamina_ThroughCreature = 13,
  Gamble_PowerUp_Permanent_OnEquip = 14
};

enum class SkillElementEventStyle : int32_t {
  None = 0,
  PowerUp = 1,
  // Not the same as Gamble_PowerUp, which is 4; the two names differ only by an underscore, so
  // check the number when choosing one.
  GamblePowerUp = 2,
  RandomPowerUp = 3,
  Gamble_PowerUp = 4,
  Tutorial_PowerUp = 5
};
