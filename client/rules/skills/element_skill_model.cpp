/*
 * Carries out the effects of the Runner's element cards and of event cards played on an element
 * slot. ActiveSkill keeps the slot and, for styles that react to a run, subscribes to the avatar's
 * steps; the encounter, pass and failure callbacks then add credit, change regeneration or put on
 * and take off battle buffs. Chance styles are drawn on the client where IsMyPacket(Runner) holds,
 * and the result goes through useSkill_syn to NetUseSkill, which applies the reward.
 */
#include "client/rules/skills/element_skill_model.h"

#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

using E = SkillElementStyle;

void ElementSkillModel::ActiveSkill(int /*selectLine*/, int /*selectSlot*/, SlotData* slot) {
  // The run callbacks and NetUseSkill are not given the slot, so they resolve this reference and
  // skip the effect when it yields null.
  element = Ref(slot);
  switch (style()) {
    case E::Gamble_GetMana_ThroughCreature:
      // The chance is copied onto the slot because DoubleSkill raises it there and ThroughCreature
      // draws with the slot's value instead of data.defaultDice.
      if (slot) slot->Dice = data.defaultDice;
      AvatarStateSubscribe();
      break;
    case E::Gamble_Power_OnBattle:
    case E::ManaTurnBack_ThroughCreature:
    case E::SlowStamina_ThroughCreature:
    case E::Gamble_CreaturePowerDown_OnBattle:
    case E::CounterPowerUp_OnBattle:
    case E::CounterManaGet_OnBattle:
    case E::BoostStamina_ThroughCreature: AvatarStateSubscribe(); break;
    case E::Gamble_PowerUp_Permanent_OnEquip: DrawOnRunner(data.defaultDice); break;
    default: break;
  }
}

void ElementSkillModel::DrawOnRunner(int dice) {
  // Only successes travel; the Runner's client (or the only one) draws.
  if (IsMyPacket(RacesType::Runner) && Const::GambleResult(dice)) useSkill_syn(-1, -1, 1, 0);
}

int ElementSkillModel::TokenSum() const {
  // Tokens of all Runner slots count, not just those on this skill's element.
  int sum = 0;
  for (auto& d : Main().RunnerSlot().SlotDatas) sum += d->Token;
  return sum;
}

void ElementSkillModel::SpeedFor(PlayerModel& side, float percent, int ms) {
  PlayerModel* p = &side;
  p->AdjustAPRegenBuff(percent);
  // The same percentage is applied again with its sign flipped: ms = 3000 undoes it after 3
  // seconds. The callback captures the player and the number but not this, so it does not depend
  // on the skill still existing.
  MatchAfter(static_cast<double>(ms) / 1000.0, [p, percent] { p->AdjustAPRegenBuff(-percent); });
}

void ElementSkillModel::EndBattleBuffs() {
  // The permanent equip style is left out on purpose of this switch, so its power-up survives the
  // end of a battle.
  switch (style()) {
    case E::Gamble_Power_OnBattle:
    case E::CounterPowerUp_OnBattle:
      if (SlotData* e = element.Get()) RemoveOwnBuff(*e);
      break;
    case E::Gamble_CreaturePowerDown_OnBattle:
      if (auto c = creature.lock()) RemoveOwnBuff(*c);
      // Forgetting the creature keeps a later battle end from reaching back to it when no new draw
      // was won.
      creature.reset();
      break;
    default: break;
  }
}

void ElementSkillModel::EncounterCreature() {
  switch (style()) {
    case E::Gamble_Power_OnBattle:
    case E::Gamble_CreaturePowerDown_OnBattle: DrawOnRunner(data.defaultDice); break;
    case E::CounterPowerUp_OnBattle:
      // The raise is defaultDice percent of the token sum: 6 tokens at 50 give 3.
      if (SlotData* e = element.Get()) AddBuff(*e, PercentRound(TokenSum(), data.defaultDice), BuffType::PowerUp);
      break;
    default: break;
  }
}

void ElementSkillModel::ThroughCreature() {
  auto& main = Main();
  switch (style()) {
    case E::Gamble_GetMana_ThroughCreature:
      if (SlotData* e = element.Get()) DrawOnRunner(e->Dice);
      break;
    case E::ManaTurnBack_ThroughCreature:
      RunnerData().AddCredit(PercentRound(RunnerData().GetBattleUseMana(), data.defaultDice), true, 0);
      break;
    case E::SlowStamina_ThroughCreature:
      main.Message().AddSystemMsg(Text("MSG_SKILL_ELEMENT_STAMINA_DOWN") + "\n" + std::to_string(data.amount) + " Sec");
      // The sign is flipped to slow the Demon. The message shows data.amount as seconds while the
      // timer uses data.coolTime in milliseconds, so the card data must keep them in step, such as
      // 5 and 5000.
      SpeedFor(main.Demon(), -static_cast<float>(data.defaultDice), data.coolTime);
      break;
    case E::CounterManaGet_OnBattle:
      RunnerData().AddCredit(PercentRound(TokenSum(), data.defaultDice), true, 0);
      break;
    case E::BoostStamina_ThroughCreature:
      SpeedFor(main.Runner(), static_cast<float>(data.defaultDice), data.coolTime);
      break;
    // The battle buff styles land here, so passing a creature takes off the same buffs as RunFail
    // does.
    default: EndBattleBuffs(); break;
  }
}

void ElementSkillModel::RunFail() { EndBattleBuffs(); }

void ElementSkillModel::RaiseUpSkill(CreatureSlotData* object) {
  if (style() == E::CoreManaGet_OnCoreRaiseUp && object && object->Card.fieldType == FieldType::Core)
    DrawOnRunner(data.defaultDice);
}

int ElementSkillModel::DoubleSkill(SlotData* slot, RacesType player) {
  SkillBaseModel::DoubleSkill(slot, player);
  switch (style()) {
    case E::Power:
      if (slot) slot->AddPowerPlus(data.amount);
      break;
    case E::Gamble_GetMana_ThroughCreature:
      // Repeats add up on the slot: a start of 30 with diceAdd 10 makes the next draw 50 after two
      // calls.
      if (slot) slot->Dice += data.diceAdd;
      break;
    case E::Gamble_PowerUp_Permanent_OnEquip: DrawOnRunner(data.defaultDice); break;
    default: break;
  }
  return 1;
}

void ElementSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int /*other*/) {
  if (!result) return;
  switch (style()) {
    case E::Gamble_GetMana_ThroughCreature:
    case E::CoreManaGet_OnCoreRaiseUp: RunnerData().AddCredit(data.amount, true, 0); break;
    case E::Gamble_Power_OnBattle:
    case E::Gamble_PowerUp_Permanent_OnEquip:
      if (SlotData* e = element.Get()) AddBuff(*e, data.amount, BuffType::PowerUp, true);
      break;
    case E::Gamble_CreaturePowerDown_OnBattle: {
      // DrawOnRunner sends -1 for both indices, so the target is looked up when the packet is
      // handled, not read from it.
      const FieldLineData* line = Main().BattleField().GetLine(-1);
      auto c = line ? line->GetAccessSlot() : nullptr;
      if (!c) break;
      creature = c;
      AddBuff(*c, data.amount, BuffType::PowerDown, true);
      break;
    }
    default: break;
  }
}

void ElementEventSkillModel::ActiveSkill(int selectLine, int selectSlot, SlotData* slot) {
  SkillBaseModel::ActiveSkill(selectLine, selectSlot, slot);
  m_slotData = Ref(slot);
  switch (style()) {
    case SkillElementEventStyle::PowerUp:
    case SkillElementEventStyle::Tutorial_PowerUp:
      if (slot) AddBuff(*slot, data.amount, BuffType::PowerUp);
      break;
    case SkillElementEventStyle::GamblePowerUp:
      // A lost draw is sent too, unlike in DrawOnRunner, because NetUseSkill has to run to take
      // the card out of standby.
      if (IsMyPacket(RacesType::Runner)) useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    case SkillElementEventStyle::RandomPowerUp: {
      const int count = static_cast<int>(Main().RunnerSlot().GetAllElementSlot().size());
      // Just an index into GetAllElementSlot travels, so both clients need that list in the same
      // order.
      if (count >= 1 && IsMyPacket(RacesType::Runner)) useSkill_syn(-1, -1, 1, Const::RandomPick(0, count));
      break;
    }
    default: break;
  }
}

void ElementEventSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int other) {
  if (result) {
    if (style() == SkillElementEventStyle::GamblePowerUp) {
      if (SlotData* s = m_slotData.Get()) AddBuff(*s, data.amount, BuffType::PowerUp);
    } else if (style() == SkillElementEventStyle::RandomPowerUp) {
      auto elements = Main().RunnerSlot().GetAllElementSlot();
      // The list is fetched anew here, so the index is checked against its present size before
      // use.
      if (other >= 0 && other < static_cast<int>(elements.size()))
        AddBuff(*elements[other], PercentFloor(elements[other]->GetTotalPower(), data.defaultDice), BuffType::PowerUp);
    }
  }
  RemoveStandBy();
}
