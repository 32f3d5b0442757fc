/*
 * Pays out a core to the side that takes it and takes the lasting effects back when the skill
 * ends. UseSkill stores who took the core and who missed it, then applies the style at once or,
 * for a gamble, lets the Demon's client draw and send the result to NetUseSkill. DeActiveSkill
 * uses the stored sides to reverse regeneration changes, sweeps power buffs off the creatures and
 * then clears the sides. Win points and destroyed slots are not given back.
 */
#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/server_skill_models.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

namespace {
PlayerModel& Side(SkylatchMain& main, RacesType side) {
  return side == RacesType::Demon ? static_cast<PlayerModel&>(main.Demon()) : static_cast<PlayerModel&>(main.Runner());
}
}  // namespace

bool CoreSkillModel::UseSkill(SlotData* slot, RacesType player) {
  // Both sides are stored before the switch because the Counter styles act on the side that missed
  // the core, and DeActiveSkill needs the same pair later.
  coreGetPlayer_ = player;
  coreMissPlayer_ = player == RacesType::Demon ? RacesType::Runner : RacesType::Demon;
  auto* unit = dynamic_cast<CreatureSlotData*>(slot);
  const bool demonGets = player == RacesType::Demon;
  const float dice = static_cast<float>(data.defaultDice);
  auto& main = Main();
  switch (style()) {
    case SkillCoreStyle::None:
      // unit is null when the slot is null or not a creature slot; lane 0 then goes with the win
      // point.
      main.GetPlayerData(player).AddWinPoint(data.amount, unit ? unit->LineIndex : 0, true);
      main.Message().AddDialogue(player == RacesType::Runner ? DialogueType::RunnerCore : DialogueType::DemonCore,
                                 main.Demon().characterId);
      break;
    case SkillCoreStyle::ElementDestroy:
      if (demonGets) main.RunnerSlot().DestroySlot(FieldType::Element, 1);
      break;
    case SkillCoreStyle::RandomElementDestroy:
    case SkillCoreStyle::Gamble_ItemDestory:
      if (demonGets && IsMyPacket(RacesType::Demon))
        useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    case SkillCoreStyle::PowerUp:
      if (demonGets) PowerUpAllActive();
      break;
    case SkillCoreStyle::RandomPowerUp:
      // The draw is the last test, so it is made on the Demon's client alone and after a Demon
      // take. A lost draw sends nothing; a won one sends an index into GetAllCreature.
      if (demonGets && IsMyPacket(RacesType::Demon) && Const::GambleResult(data.defaultDice)) {
        const int count = static_cast<int>(main.BattleField().GetAllCreature().size());
        if (count > 0) useSkill_syn(-1, Const::RandomPick(0, count), 1, 0);
      }
      break;
    case SkillCoreStyle::DevilGetSpRegenSpeed:
      if (demonGets) Side(main, player).AdjustAPRegenBuff(dice);
      break;
    case SkillCoreStyle::RunnerGetSpRegenSpeed:
      if (!demonGets) Side(main, player).AdjustAPRegenBuff(dice);
      break;
    case SkillCoreStyle::DevilGetSpRegenSpeedCounter:
      // The change lands on the other side: with a defaultDice of 10 and a Demon take, the Runner
      // gets -10 here and +10 back in DeActiveSkill.
      if (demonGets) Side(main, coreMissPlayer_).AdjustAPRegenBuff(-dice);
      break;
    case SkillCoreStyle::RunnerGetSpRegenSpeedCounter:
      if (!demonGets) Side(main, coreMissPlayer_).AdjustAPRegenBuff(-dice);
      break;
    case SkillCoreStyle::ItemDestory:
      if (!main.IsTutorial() && demonGets) DestoryRunnerItem(data.amount);
      break;
  }
  return false;
}

void CoreSkillModel::DeActiveSkill() {
  SkillBaseModel::DeActiveSkill();
  if (coreGetPlayer_ == RacesType::None) return;  // never used, or already undone
  const bool demonGets = coreGetPlayer_ == RacesType::Demon;
  const float dice = static_cast<float>(data.defaultDice);
  auto& main = Main();
  switch (style()) {
    case SkillCoreStyle::PowerUp:
    case SkillCoreStyle::RandomPowerUp:
      // Which creatures were strengthened is not recorded, so the whole board is swept and the
      // buff is found by this skill's InstantId.
      for (auto& c : main.BattleField().GetAllCreature()) RemoveOwnBuff(*c);
      break;
    case SkillCoreStyle::DevilGetSpRegenSpeed:
      if (demonGets) Side(main, coreGetPlayer_).AdjustAPRegenBuff(-dice);
      break;
    case SkillCoreStyle::RunnerGetSpRegenSpeed:
      if (!demonGets) Side(main, coreGetPlayer_).AdjustAPRegenBuff(-dice);
      break;
    case SkillCoreStyle::DevilGetSpRegenSpeedCounter:
      if (demonGets) Side(main, coreMissPlayer_).AdjustAPRegenBuff(dice);
      break;
    case SkillCoreStyle::RunnerGetSpRegenSpeedCounter:
      if (!demonGets) Side(main, coreMissPlayer_).AdjustAPRegenBuff(dice);
      break;
    default: break;
  }
  // With the sides cleared, a second DeActiveSkill returns early and does not reverse the
  // regeneration change again.
  coreGetPlayer_ = coreMissPlayer_ = RacesType::None;
}

void CoreSkillModel::NetUseSkill(int /*lineIndex*/, int targetStageIndex, bool result, int /*other*/) {
  if (!result) return;
  auto& main = Main();
  switch (style()) {
    case SkillCoreStyle::RandomElementDestroy: main.RunnerSlot().DestroySlot(FieldType::Element, 1); break;
    case SkillCoreStyle::RandomPowerUp: {
      auto all = main.BattleField().GetAllCreature();
      // The index was drawn from the sender's list, so it is checked against the size of the list
      // here before use.
      if (targetStageIndex >= 0 && targetStageIndex < static_cast<int>(all.size()))
        AddBuff(*all[targetStageIndex], data.amount, BuffType::PowerUp);
      break;
    }
    case SkillCoreStyle::Gamble_ItemDestory: DestoryRunnerItem(data.amount); break;
    default: break;
  }
}

// Takes the creatures as they stand now: one that becomes active later gets nothing from this
// call.
void CoreSkillModel::PowerUpAllActive() {
  for (auto& c : Main().BattleField().GetAllCreature())
    if (c->IsActive) AddBuff(*c, data.amount, BuffType::PowerUp);
}

void CoreSkillModel::DestoryRunnerItem(int count) {
  auto& slots = Main().RunnerSlot();
  // Elements and the entries of SlotDatas share one list, so a kind of card is drawn in proportion
  // to how many are there. With three candidates of one fieldType and one of another, three of the
  // four indexes lead to the first.
  std::vector<std::shared_ptr<DeviceSlotData>> candidates = slots.GetAllElementSlot();
  candidates.insert(candidates.end(), slots.SlotDatas.begin(), slots.SlotDatas.end());
  if (candidates.empty()) return;
  // Only the Runner's client acts on the kind drawn here (DestroySlot), and it sends the result.
  const auto& pick = candidates[Const::RandomPick(0, static_cast<int>(candidates.size()))];
  // The drawn card gives only its fieldType; DestroySlot gets that type and a count, not the slot
  // itself.
  slots.DestroySlot(pick->Card.fieldType, count);
}
