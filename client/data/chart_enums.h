/*
 * Gives fixed chart vocabularies both a C++ type and a text form. Each enumeration is followed by
 * its EnumTable specialization, a list of name and number pairs, so that a chart cell holding a
 * name such as "PremiumBox" can become a typed value. Enumerator and entry are tied by nothing but
 * equal spelling and number, so the two are edited together. The numbering is separate for each
 * enumeration: 2 is Daily as an ItemType but Dia as a PriceType.
 */
#pragma once
// Enumerations of the small charts and the account records (shop, tutorial steps, opening,
// sounds, random boxes, account classes, rewards).
#include <cstdint>

#include "client/data/enum_names.h"

// None is -1 here and zero is a real category: a value-initialised ItemCategory is SpecialA, so a
// field that should start as None has to say so.
enum class ItemCategory : int32_t {
  None = -1,
  SpecialA = 0,
  SpecialB = 1,
  Daily = 2,
  ElementBox_Normal = 3,
  ElementBox_Shiny = 4,
  ThemaBox = 5,
  Dia = 6,
  Coin = 7
};
template <>
struct EnumTable<ItemCategory> {
  // A static constexpr member is implicitly inline, so several source files can include this
  // header without duplicate definitions. The negative number is listed like the others.
  static constexpr EnumEntry entries[] = {{"None", -1},
                                          {"SpecialA", 0},
                                          {"SpecialB", 1},
                                          {"Daily", 2},
                                          {"ElementBox_Normal", 3},
                                          {"ElementBox_Shiny", 4},
                                          {"ThemaBox", 5},
                                          {"Dia", 6},
                                          {"Coin", 7}};
};

// Numbered apart from ItemCategory: Coin is 8 here but 7 there, Dia is 9 here but 6 there. Convert
// between the two case by case, not by casting the number.
enum class ItemType : int32_t {
  None = 0,
  Special = 1,
  Daily = 2,
  DailyFree = 3,
  NormalBox = 4,
  PremiumBox = 5,
  RunnerBox = 6,
  DemonBox = 7,
  Coin = 8,
  Dia = 9,
  CardPack = 10,
  RewardBox = 11
};
template <>
struct EnumTable<ItemType> {
  // Covers 0 to 11 without a gap. A new item type needs both an enumerator and an entry, since the
  // compiler does not notice a missing name.
  static constexpr EnumEntry entries[] = {
      {"None", 0},      {"Special", 1},  {"Daily", 2}, {"DailyFree", 3}, {"NormalBox", 4}, {"PremiumBox", 5},
      {"RunnerBox", 6}, {"DemonBox", 7}, {"Coin", 8},  {"Dia", 9},       {"CardPack", 10}, {"RewardBox", 11}};
};

// A third numbering for the same words: Coin is 1 and Dia is 2 here. None is zero, so a
// value-initialised price type is None.
enum class PriceType : int32_t { None = 0, Coin = 1, Dia = 2, Cash = 3 };
template <>
struct EnumTable<PriceType> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"Coin", 1}, {"Dia", 2}, {"Cash", 3}};
};

// Steps are numbered in bands: 1 to 4, then 100 to 199 for the Focus names, 200 to 299 for the
// WaitRun names, then 300 and 301. FocusStart and FocusEnd bracket their band and leave 135 to 198
// free, so a new focus step numbered there stays inside a range test from 100 to 199. The gaps
// make the number unfit as an array index.
enum class TutorialType : int32_t {
  None = 0,
  ActionEnterprise = 1,
  ActionRunner = 2,
  SayActor = 3,
  Delay = 4,
  FocusStart = 100,
  FocusCard = 101,
  FocusSlot = 102,
  FocusFirewall = 103,
  FocusServer = 104,
  FocusAccessView = 105,
  FocusChangeAp = 106,
  FocusRun = 107,
  FocusArrow = 108,
  FocusCreditBar = 109,
  FocusAPBar = 110,
  FocusLine = 111,
  FocusScore = 112,
  FocusLockLine = 113,
  FocusGarden = 114,
  FocusCastle = 115,
  FocusHall = 116,
  FocusHand = 117,
  FocusEventCard = 118,
  FocusEventHand = 119,
  FocusHandElement = 120,
  FocusHandCost = 121,
  FocusHandCategory = 122,
  FocusFieldElement = 123,
  FocusFieldRaiseUp = 124,
  FocusFieldCost = 125,
  FocusFieldCore = 126,
  FocusFieldSubElement = 127,
  FocusFieldSubCost = 128,
  FocusKeepBuff = 129,
  FocusLineBuff = 130,
  FocusTargetBuff = 131,
  FocusElementSlot = 132,
  FocusEventHandMana = 133,
  FocusEventHandCategory = 134,
  FocusEnd = 199,
  // This band has no Start name: its first number, 200, belongs to WaitRunReady. 207 to 298 are
  // free before WaitRunEnd.
  WaitRunReady = 200,
  WaitRunAccess = 201,
  WaitRunAccessHand = 202,
  WaitRunAccessServer = 203,
  WaitRunWaitActiveFirewall = 204,
  WaitRunBattleFirewall = 205,
  WaitRunNextMoving = 206,
  WaitRunEnd = 299,
  ResumeRun = 300,
  ShowElemental = 301
};
template <>
struct EnumTable<TutorialType> {
  static constexpr EnumEntry entries[] = {{"None", 0},
                                          {"ActionEnterprise", 1},
                                          {"ActionRunner", 2},
                                          {"SayActor", 3},
                                          {"Delay", 4},
                                          {"FocusStart", 100},
                                          {"FocusCard", 101},
                                          {"FocusSlot", 102},
                                          {"FocusFirewall", 103},
                                          {"FocusServer", 104},
                                          {"FocusAccessView", 105},
                                          {"FocusChangeAp", 106},
                                          {"FocusRun", 107},
                                          {"FocusArrow", 108},
                                          {"FocusCreditBar", 109},
                                          {"FocusAPBar", 110},
                                          {"FocusLine", 111},
                                          {"FocusScore", 112},
                                          {"FocusLockLine", 113},
                                          {"FocusGarden", 114},
                                          {"FocusCastle", 115},
                                          {"FocusHall", 116},
                                          {"FocusHand", 117},
                                          {"FocusEventCard", 118},
                                          {"FocusEventHand", 119},
                                          {"FocusHandElement", 120},
                                          {"FocusHandCost", 121},
                                          {"FocusHandCategory", 122},
                                          {"FocusFieldElement", 123},
                                          {"FocusFieldRaiseUp", 124},
                                          {"FocusFieldCost", 125},
                                          {"FocusFieldCore", 126},
                                          {"FocusFieldSubElement", 127},
                                          {"FocusFieldSubCost", 128},
                                          {"FocusKeepBuff", 129},
                                          {"FocusLineBuff", 130},
                                          {"FocusTargetBuff", 131},
                                          {"FocusElementSlot", 132},
                                          {"FocusEventHandMana", 133},
                                          {"FocusEventHandCategory", 134},
                                          {"FocusEnd", 199},
                                          {"WaitRunReady", 200},
                                          {"WaitRunAccess", 201},
                                          {"WaitRunAccessHand", 202},
                                          {"WaitRunAccessServer", 203},
                                          {"WaitRunWaitActiveFirewall", 204},
                                          {"WaitRunBattleFirewall", 205},
                                          {"WaitRunNextMoving", 206},
                                          {"WaitRunEnd", 299},
                                          {"ResumeRun", 300},
                                          {"ShowElemental", 301}};
};

// Numbers run from 0 to 17 without a gap, but the prefixes are mixed: the Actor names hold 9 to
// 11, between Action names at 1 to 8 and 12 to 17. Telling the two groups apart therefore takes
// more than one comparison; 10 is ActorRunner.
enum class TutorialActionType : int32_t {
  None = 0,
  ActionUseCard = 1,
  ActionAddAp = 2,
  ActionAddCredit = 3,
  ActionRaiseUp = 4,
  ActionUseRun = 5,
  ActionSuccess = 6,
  ActionFail = 7,
  ActionActive = 8,
  ActorSystem = 9,
  ActorRunner = 10,
  ActorEnterprise = 11,
  ActionKeepBuff = 12,
  ActionLineBuff = 13,
  ActionTargetBuff = 14,
  ActionElementSlotActive = 15,
  ActionElementSlotDeActive = 16,
  ActionKeepBuffLineDeActive = 17
};
template <>
struct EnumTable<TutorialActionType> {
  static constexpr EnumEntry entries[] = {{"None", 0},
                                          {"ActionUseCard", 1},
                                          {"ActionAddAp", 2},
                                          {"ActionAddCredit", 3},
                                          {"ActionRaiseUp", 4},
                                          {"ActionUseRun", 5},
                                          {"ActionSuccess", 6},
                                          {"ActionFail", 7},
                                          {"ActionActive", 8},
                                          {"ActorSystem", 9},
                                          {"ActorRunner", 10},
                                          {"ActorEnterprise", 11},
                                          {"ActionKeepBuff", 12},
                                          {"ActionLineBuff", 13},
                                          {"ActionTargetBuff", 14},
                                          {"ActionElementSlotActive", 15},
                                          {"ActionElementSlotDeActive", 16},
                                          {"ActionKeepBuffLineDeActive", 17}};
};

// None is zero, so an empty chart cell, which ConvertChart reads as "None", and a
// value-initialised field stand for the same value.
enum class EmotionType : int32_t { None = 0, Smile = 1, Angry = 2, Surprise = 3, Hate = 4 };
template <>
struct EnumTable<EmotionType> {
  static constexpr EnumEntry entries[] = {
      {"None", 0}, {"Smile", 1}, {"Angry", 2}, {"Surprise", 3}, {"Hate", 4}};
};

// FadeOut is 2 and FadeIn is 3. Swapping them in only one of the two lists would make the chart's
// name and the code's value disagree.
enum class OpeningType : int32_t { None = 0, LoadImage = 1, FadeOut = 2, FadeIn = 3, Talk = 4 };
template <>
struct EnumTable<OpeningType> {
  static constexpr EnumEntry entries[] = {
      {"None", 0}, {"LoadImage", 1}, {"FadeOut", 2}, {"FadeIn", 3}, {"Talk", 4}};
};

// The fixed int32_t type lets a cast produce a number outside 0 to 3, so a switch over this type
// still needs an answer for unlisted numbers.
enum class SoundLoad : int32_t { None = 0, Intro = 1, Lobby = 2, InGame = 3 };
template <>
struct EnumTable<SoundLoad> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"Intro", 1}, {"Lobby", 2}, {"InGame", 3}};
};

// The four _All values and the four plain ones stand in the same order, 4 apart: Demon_All is 2
// and Demon is 6, Winner_All is 4 and Winner is 8. A single new kind added at 9 would fall outside
// this pairing.
enum class RandomBoxType : int32_t {
  None = 0,
  Common_All = 1,
  Demon_All = 2,
  Runner_All = 3,
  Winner_All = 4,
  Common = 5,
  Demon = 6,
  Runner = 7,
  Winner = 8
};
template <>
struct EnumTable<RandomBoxType> {
  static constexpr EnumEntry entries[] = {{"None", 0},       {"Common_All", 1}, {"Demon_All", 2},
                                          {"Runner_All", 3}, {"Winner_All", 4}, {"Common", 5},
                                          {"Demon", 6},      {"Runner", 7},     {"Winner", 8}};
};

// There is no None: zero is Treasure, so a value-initialised cover type already names a real
// cover. ConvertChart replaces an empty enumeration cell with "None", which this table does not
// list.
enum class CoverType : int32_t { Treasure = 0, Dice = 1 };
template <>
struct EnumTable<CoverType> {
  static constexpr EnumEntry entries[] = {{"Treasure", 0}, {"Dice", 1}};
};

// Numbers rise from Bronze at 1 to Mythic at 7, so comparing them gives the listed order, with
// None below the rest. A class inserted in the middle would need the later ones renumbered.
enum class ClassType : int32_t {
  None = 0,
  Bronze = 1,
  Silver = 2,
  Gold = 3,
  Master = 4,
  Hero = 5,
  Legend = 6,
  Mythic = 7
};
template <>
struct EnumTable<ClassType> {
  static constexpr EnumEntry entries[] = {{"None", 0},   {"Bronze", 1}, {"Silver", 2}, {"Gold", 3},
                                          {"Master", 4}, {"Hero", 5},   {"Legend", 6}, {"Mythic", 7}};
};

// Numbers are sparse: 1 and 3 to 6 have no name, so an array indexed by them would have holes.
// Coin is 8 as in ItemType, but RewardBox is 2 here and 11 there, and Daily is 10 here and 2
// there, so a cast between the two gives wrong kinds.
enum class RewardType : int32_t {
  None = 0,
  RewardBox = 2,
  Card = 7,
  Coin = 8,
  FreeDia = 9,
  Daily = 10,
  Victory = 11,
  Core = 12,
  DailyGoodsFree = 13,
  DailyGoods = 14
};
template <>
struct EnumTable<RewardType> {
  static constexpr EnumEntry entries[] = {{"None", 0},       {"RewardBox", 2}, {"Card", 7},
                                          {"Coin", 8},       {"FreeDia", 9},   {"Daily", 10},
                                          {"Victory", 11},   {"Core", 12},     {"DailyGoodsFree", 13},
                                          {"DailyGoods", 14}};
};

// Numbers run from 0 to 5 without a gap. Card is 5 here but 7 in RewardType.
enum class LevelUpType : int32_t {
  None = 0,
  Account = 1,
  ClassGrade = 2,
  ArenaGrade = 3,
  Character = 4,
  Card = 5
};
template <>
struct EnumTable<LevelUpType> {
  static constexpr EnumEntry entries[] = {{"None", 0},       {"Account", 1},   {"ClassGrade", 2},
                                          {"ArenaGrade", 3}, {"Character", 4}, {"Card", 5}};
};
