/*
 * Declares the game's shared enumerations, each followed by an EnumTable specialisation that pairs
 * its values with their texts. EnumName, EnumFromName, EnumFromValue and IsDefined search those
 * tables from front to back and never look at the enum itself. A new enumerator therefore needs a
 * table row in the same change: without one its name is empty and reading it is refused. Names
 * match in any letter case, while numbers must equal a listed value exactly. The same word can
 * carry different numbers in different enumerations, so convert between them by an explicit
 * mapping, not by a cast.
 */
#pragma once
// The enumerations shared by every subsystem. Names and values are fixed: the values are
// stored in charts and backend rows and sent in packets.
#include <cstdint>

#include "client/data/enum_names.h"

// Zero is None and has a row of its own, so a value-initialised RacesType means no race and still
// passes IsDefined.
enum class RacesType : int32_t { None = 0, Runner = 1, Demon = 2 };
template <>
struct EnumTable<RacesType> {
  // A static constexpr member is implicitly inline, so many source files can include this header
  // without duplicate definitions. The array type carries its own length, which the range loops in
  // enum_names.h use.
  static constexpr EnumEntry entries[] = {{"None", 0}, {"Runner", 1}, {"Demon", 2}};
};

// The texts "ai" and "2" both read as AI; "3" is refused because no row holds it.
enum class PlayerType : int32_t { None = 0, User = 1, AI = 2 };
template <>
struct EnumTable<PlayerType> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"User", 1}, {"AI", 2}};
};

// The numbers jump from 2 to 4. EnumFromValue refuses 3, so the sum of Thema and Shared cannot be
// read back as one value.
enum class CardKindType : int32_t { None = 0, Thema = 1, Shared = 2, Exp = 4 };
template <>
struct EnumTable<CardKindType> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"Thema", 1}, {"Shared", 2}, {"Exp", 4}};
};

// Not interchangeable with FieldType or SkillType in spite of the shared words: Trap is 10 here, 5
// in FieldType and 6 in SkillType. Casting the Trap category to FieldType would give LineBuff.
enum class CardCategory : int32_t {
  None = 0,
  Element = 1,
  Tool = 2,
  Potion = 3,
  Run = 4,
  Spell = 5,
  Creature = 6,
  Core = 7,
  ReinForce = 8,
  Dominent = 9,
  Trap = 10,
  Treasure = 11,
  Fortify = 12,
  Food = 13
};
template <>
struct EnumTable<CardCategory> {
  // Each string is matched letter for letter apart from case, so "dominent" reads as Dominent and
  // another spelling is refused. Changing a string here changes which charts can be read.
  static constexpr EnumEntry entries[] = {
      {"None", 0},  {"Element", 1},   {"Tool", 2},     {"Potion", 3},    {"Run", 4},
      {"Spell", 5}, {"Creature", 6},  {"Core", 7},     {"ReinForce", 8}, {"Dominent", 9},
      {"Trap", 10}, {"Treasure", 11}, {"Fortify", 12}, {"Food", 13}};
};

// Trap is 5 and ActiveTrap is 16, with unrelated kinds between them. A test meant to cover both
// has to name both, since a range check would also take in Creature, Element and others.
enum class FieldType : int32_t {
  None = 0,
  PotionElement = 1,
  PotionFood = 2,
  Treasure = 3,
  Core = 4,
  Trap = 5,
  Creature = 6,
  Element = 7,
  Resource = 8,
  Event = 9,
  LineBuff = 10,
  SlotEvent = 11,
  CreatureBuff = 12,
  DeActiveCreatureBuff = 13,
  Tool = 14,
  Food = 15,
  ActiveTrap = 16,
  KeepBuff = 17
};
template <>
struct EnumTable<FieldType> {
  static constexpr EnumEntry entries[] = {{"None", 0},          {"PotionElement", 1},
                                          {"PotionFood", 2},    {"Treasure", 3},
                                          {"Core", 4},          {"Trap", 5},
                                          {"Creature", 6},      {"Element", 7},
                                          {"Resource", 8},      {"Event", 9},
                                          {"LineBuff", 10},     {"SlotEvent", 11},
                                          {"CreatureBuff", 12}, {"DeActiveCreatureBuff", 13},
                                          {"Tool", 14},         {"Food", 15},
                                          {"ActiveTrap", 16},   {"KeepBuff", 17}};
};

// None is -1 here, not 0, and zero is a real element. A value-initialised or zero-filled
// ElementType is therefore Fire, so a field that should start without an element must be set to
// None explicitly.
enum class ElementType : int32_t { None = -1, Fire = 0, Earth = 1, Water = 2, Light = 3, Dark = 4 };
template <>
struct EnumTable<ElementType> {
  // The negative value survives both ways of reading: ParseDecimal accepts the minus sign, so the
  // text "-1" gives None, and EnumFromValue compares it as a signed number.
  static constexpr EnumEntry entries[] = {{"None", -1}, {"Fire", 0},  {"Earth", 1},
                                          {"Water", 2}, {"Light", 3}, {"Dark", 4}};
};

// LevelMetaData::GetLevelData treats None as a card without a grade and turns it into Common
// before it looks up a level table.
enum class GradeType : int32_t { None = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4 };
template <>
struct EnumTable<GradeType> {
  // These names also become part of the level table keys, which are compared with case. Renaming
  // "Epic" would make Epic cards look for another table, so the chart's type column has to change
  // with it.
  static constexpr EnumEntry entries[] = {
      {"None", 0}, {"Common", 1}, {"Rare", 2}, {"Epic", 3}, {"Legendary", 4}};
};

// Kara follows the two tutorial values, so the themes without the Tutorial_ prefix are not one
// unbroken range. A check such as "from Ellie to Qarah" leaves out Kara, and one that runs up to
// Kara takes in both tutorials.
enum class ThemaType : int32_t {
  None = 0,
  Ellie = 1,
  Rian = 2,
  Eleos = 3,
  Patria = 4,
  Violet = 5,
  Qarah = 6,
  Tutorial_Ellie = 7,
  Tutorial_Rian = 8,
  Kara = 9
};
template <>
struct EnumTable<ThemaType> {
  // Qarah and Kara are separate rows with the values 6 and 9, and neither text is accepted for the
  // other.
  static constexpr EnumEntry entries[] = {
      {"None", 0},   {"Ellie", 1}, {"Rian", 2},           {"Eleos", 3},         {"Patria", 4},
      {"Violet", 5}, {"Qarah", 6}, {"Tutorial_Ellie", 7}, {"Tutorial_Rian", 8}, {"Kara", 9}};
};

// This is not a boolean. FALSE is 1, so converting the number to bool gives true for FALSE as well
// as for TRUE; compare with the named values instead.
enum class UsedState : int32_t {
  None = 0,
  FALSE = 1,
  TRUE = 2,
  DEFAULT = 3,
  REMOVE = 4,
  LEVEL = 5,
  TUTORIAL = 6
};
template <>
struct EnumTable<UsedState> {
  // Because names match in any case, "true" and "True" read as TRUE. The text "1" is taken as the
  // number 1 and gives FALSE, and "0" gives None.
  static constexpr EnumEntry entries[] = {{"None", 0},   {"FALSE", 1}, {"TRUE", 2},    {"DEFAULT", 3},
                                          {"REMOVE", 4}, {"LEVEL", 5}, {"TUTORIAL", 6}};
};

// Element and Tool share the numbers 1 and 2 with CardCategory, but Creature is 3 here and 6
// there. A cast between the two works for the first values and then picks the wrong kind.
enum class SkillType : int32_t {
  None = 0,
  Element = 1,
  Tool = 2,
  Creature = 3,
  Treasure = 4,
  Event = 5,
  Trap = 6,
  Core = 7,
  ElementEvent = 8,
  CreaturePassive = 9,
  FoodEvent = 10,
  ToolEvent = 11,
  ActiveTrap = 12,
  KeepEvent = 13
};
template <>
struct EnumTable<SkillType> {
  static constexpr EnumEntry entries[] = {
      {"None", 0},       {"Element", 1},    {"Tool", 2},        {"Creature", 3},     {"Treasure", 4},
      {"Event", 5},      {"Trap", 6},       {"Core", 7},        {"ElementEvent", 8}, {"CreaturePassive", 9},
      {"FoodEvent", 10}, {"ToolEvent", 11}, {"ActiveTrap", 12}, {"KeepEvent", 13}};
};

// These are plain states, not bit flags. Complete is 3, which is also the bitwise combination of
// Active (1) and Open (2), so test them with equality and not with a mask.
enum class ActionSlotType : int32_t {
  None = 0,
  Active = 1,
  Open = 2,
  Complete = 3,
  RaiseUp = 4,
  Used = 5,
  Destroy = 6
};
template <>
struct EnumTable<ActionSlotType> {
  static constexpr EnumEntry entries[] = {{"None", 0},    {"Active", 1}, {"Open", 2},   {"Complete", 3},
                                          {"RaiseUp", 4}, {"Used", 5},   {"Destroy", 6}};
};

// The suffix is part of the name when read from text: "trapaction" gives TrapAction, while "Trap"
// alone matches no row and is refused.
enum class CardActionType : int32_t { None = 0, UseCardAction = 1, TrapAction = 2 };
template <>
struct EnumTable<CardActionType> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"UseCardAction", 1}, {"TrapAction", 2}};
};

// The Fail lines do not follow the order of ElementType. Water is 2 there, and adding it to
// FailFire (11) would give 13, which is FailEarth instead of FailWater. Light has no Fail line at
// all, so the step from element to line needs a case for each element.
enum class DialogueType : int32_t {
  None = 0,
  Summon = 1,
  RunnerCore = 2,
  Trap = 3,
  Treasure = 4,
  Access = 5,
  AccessCore = 6,
  AccessTrap = 7,
  AccessMana = 8,
  AccessNone = 9,
  DemonCore = 10,
  FailFire = 11,
  FailWater = 12,
  FailEarth = 13,
  FailDark = 14
};
template <>
struct EnumTable<DialogueType> {
  static constexpr EnumEntry entries[] = {
      {"None", 0},       {"Summon", 1},     {"RunnerCore", 2}, {"Trap", 3},       {"Treasure", 4},
      {"Access", 5},     {"AccessCore", 6}, {"AccessTrap", 7}, {"AccessMana", 8}, {"AccessNone", 9},
      {"DemonCore", 10}, {"FailFire", 11},  {"FailWater", 12}, {"FailEarth", 13}, {"FailDark", 14}};
};

// None stands for no phase and is what a value-initialised TimePhase holds.
enum class TimePhase : int32_t { None = 0, PhaseUP = 1, TimeOver = 2 };
template <>
struct EnumTable<TimePhase> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"PhaseUP", 1}, {"TimeOver", 2}};
};

// The numbers identify states and do not rank them. FailFirewall is 19, SuccessFirewall 21 and
// PassFirewall 22, while Cancel (3) comes before Start (6). A comparison with less-than therefore
// does not tell success from failure or early from late; test for the named states.
enum class StateRun : int32_t {
  None = 0,
  Ready = 1,
  EventReady = 2,
  Cancel = 3,
  SelectLine = 4,
  EventSelectLine = 5,
  Start = 6,
  Access = 7,
  AccessHand = 8,
  SelectAccessIndex = 9,
  AccessServer = 10,
  OpenServer = 11,
  WaitActiveFirewall = 12,
  BattleFirewall = 13,
  CrashReadyFirewall = 14,
  CrashFirewall = 15,
  BreakReadyFirewall = 16,
  BreakFirewall = 17,
  GiveUpFirewall = 18,
  FailFirewall = 19,
  BattleTimeOver = 20,
  SuccessFirewall = 21,
  PassFirewall = 22,
  NotActivePassFirewall = 23,
  PassServer = 24,
  NextMove = 25,
  NextMoving = 26,
  Runaway = 27,
  End = 28,
  GameOver = 29
};
template <>
struct EnumTable<StateRun> {
  // Lookups compare with the value column and not with the row's position, so moving a row does no
  // harm while its pair stays intact.
  static constexpr EnumEntry entries[] = {{"None", 0},
                                          {"Ready", 1},
                                          {"EventReady", 2},
                                          {"Cancel", 3},
                                          {"SelectLine", 4},
                                          {"EventSelectLine", 5},
                                          {"Start", 6},
                                          {"Access", 7},
                                          {"AccessHand", 8},
                                          {"SelectAccessIndex", 9},
                                          {"AccessServer", 10},
                                          {"OpenServer", 11},
                                          {"WaitActiveFirewall", 12},
                                          {"BattleFirewall", 13},
                                          {"CrashReadyFirewall", 14},
                                          {"CrashFirewall", 15},
                                          {"BreakReadyFirewall", 16},
                                          {"BreakFirewall", 17},
                                          {"GiveUpFirewall", 18},
                                          {"FailFirewall", 19},
                                          {"BattleTimeOver", 20},
                                          {"SuccessFirewall", 21},
                                          {"PassFirewall", 22},
                                          {"NotActivePassFirewall", 23},
                                          {"PassServer", 24},
                                          {"NextMove", 25},
                                          {"NextMoving", 26},
                                          {"Runaway", 27},
                                          {"End", 28},
                                          {"GameOver", 29}};
};

// Shares many names with StateRun under other numbers: Access is 12 here and 7 there, End 29 and
// 28. Casting StateRun::Access to this type would give RunSkip.
enum class StateAvatar : int32_t {
  None = 0,
  Idle = 1,
  Ready = 2,
  Set = 3,
  SummonGo = 4,
  ReStart = 5,
  Run = 6,
  RunSkip = 7,
  RunEnd = 8,
  SlowWalk = 9,
  Avoid = 10,
  Running = 11,
  Access = 12,
  Fail = 13,
  Success = 14,
  AccessFirewall = 15,
  SuccessFirewall = 16,
  Bat_Dolpa_Fire = 17,
  Bat_Dolpa_Water = 18,
  Bat_Dolpa_Earth = 19,
  FailFirewall = 20,
  AccessHand = 21,
  NextMove = 22,
  AccessServer = 23,
  Treasure = 24,
  Assets = 25,
  Trap = 26,
  SelectHand = 27,
  EndAccess = 28,
  End = 29,
  Run_Out = 30,
  Bat_Idle = 31,
  ResetField = 32,
  Bypass = 33,
  BattleStart = 34
};
template <>
struct EnumTable<StateAvatar> {
  // Underscores count as letters in the comparison, so "bat_idle" reads as Bat_Idle and "BatIdle"
  // is refused.
  static constexpr EnumEntry entries[] = {{"None", 0},
                                          {"Idle", 1},
                                          {"Ready", 2},
                                          {"Set", 3},
                                          {"SummonGo", 4},
                                          {"ReStart", 5},
                                          {"Run", 6},
                                          {"RunSkip", 7},
                                          {"RunEnd", 8},
                                          {"SlowWalk", 9},
                                          {"Avoid", 10},
                                          {"Running", 11},
                                          {"Access", 12},
                                          {"Fail", 13},
                                          {"Success", 14},
                                          {"AccessFirewall", 15},
                                          {"SuccessFirewall", 16},
                                          {"Bat_Dolpa_Fire", 17},
                                          {"Bat_Dolpa_Water", 18},
                                          {"Bat_Dolpa_Earth", 19},
                                          {"FailFirewall", 20},
                                          {"AccessHand", 21},
                                          {"NextMove", 22},
                                          {"AccessServer", 23},
                                          {"Treasure", 24},
                                          {"Assets", 25},
                                          {"Trap", 26},
                                          {"SelectHand", 27},
                                          {"EndAccess", 28},
                                          {"End", 29},
                                          {"Run_Out", 30},
                                          {"Bat_Idle", 31},
                                          {"ResetField", 32},
                                          {"Bypass", 33},
                                          {"BattleStart", 34}};
};

// The values are spaced bases: CharacterRunner is Character plus 100, and CardRunner is Card plus
// 1,000,000. EnumFromValue accepts only the bases themselves, so 21000005 is refused. Finding the
// group of such a number takes a range comparison or a division first.
enum class MetaGroup : int32_t {
  None = 0,
  Character = 10000000,
  CharacterRunner = 10000100,
  CharacterEnterprise = 10000200,
  Card = 20000000,
  CardRunner = 21000000,
  CardEnterprise = 22000000,
  Skill = 30000000,
  SkillRunner = 31000000,
  SkillEnterprise = 32000000
};
template <>
struct EnumTable<MetaGroup> {
  static constexpr EnumEntry entries[] = {{"None", 0},
                                          {"Character", 10000000},
                                          {"CharacterRunner", 10000100},
                                          {"CharacterEnterprise", 10000200},
                                          {"Card", 20000000},
                                          {"CardRunner", 21000000},
                                          {"CardEnterprise", 22000000},
                                          {"Skill", 30000000},
                                          {"SkillRunner", 31000000},
                                          {"SkillEnterprise", 32000000}};
};

// There is no None and no zero value, so a value-initialised variable holds 0, for which IsDefined
// is false. The two numbers equal MetaGroup's CardRunner and CardEnterprise divided by 1,000,000:
// 21000000 gives 21.
enum class PrefixCardInfuence : int32_t { Runner = 21, Enterprice = 22 };
template <>
struct EnumTable<PrefixCardInfuence> {
  // The texts differ from MetaGroup's: "Enterprice" is the one accepted here, and a name taken
  // from the other table does not match.
  static constexpr EnumEntry entries[] = {{"Runner", 21}, {"Enterprice", 22}};
};
