/*
 * Runs the treasures' effects: timed credit production, regeneration changes, and power-downs on
 * the Runner's elements. FieldObjectActiveSkill starts the effect, UseSkill ends it and pays the
 * side that took the treasure, and DeActiveSkill gives up any share of the darkness. Production
 * follows produceTimer, which the base class advances, through EarningsFund to Produce, with
 * random amounts and gambles passing through a packet and NetUseSkill. The darkness is shared
 * through the registry's holder list, whose first entry is the treasure that has laid the buffs.
 */
#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/server_skill_models.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

void TreasureSkillModel::FieldObjectActiveSkill(int selectLine, int selectSlot, SlotData* slot) {
  SkillBaseModel::FieldObjectActiveSkill(selectLine, selectSlot, slot);
  m_SlotData = Ref(slot);
  switch (style()) {
    case SkillTreasureStyle::Regeneration:
      if (slot) slot->Token = data.defaultToken;
      ActiveRegenCredit(false, false);
      break;
    case SkillTreasureStyle::RegenDevilSP:
      Main().Demon().AdjustAPRegenBuff(static_cast<float>(data.defaultDice));
      SystemMsg("MSG_SKILL_SP_SPEED_CHANGE");
      break;
    case SkillTreasureStyle::RegenRunnerSP:
      SystemMsg("MSG_SKILL_SP_SPEED_CHANGE");
      Main().Runner().AdjustAPRegenBuff(static_cast<float>(data.defaultDice));
      break;
    case SkillTreasureStyle::ElementPowerDown: {
      // One element is hit; the Demon's client draws which, so both boards agree.
      const int count = static_cast<int>(Main().RunnerSlot().GetAllElementSlot().size());
      // The index into GetAllElementSlot travels in the packet's last field, and NetUseSkill reads
      // it back as other.
      if (count > 0 && IsMyPacket(RacesType::Demon)) useSkill_syn(-1, -1, 1, Const::RandomPick(0, count));
      SystemMsg("MSG_SKILL_RUNNER_ELEMENT_DEBUFF");
      break;
    }
    case SkillTreasureStyle::GambleElementPowerDown:
      if (IsMyPacket(RacesType::Demon)) useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    case SkillTreasureStyle::ProduceMana: ActiveRegenCredit(false, false); break;
    case SkillTreasureStyle::GambleProduceMana: ActiveRegenCredit(true, false); break;
    case SkillTreasureStyle::Gamble_ExtraMana: ActiveRegenCredit(false, true); break;
    case SkillTreasureStyle::AllElementPowerDown: AllElementPowerDown(true); break;
    default: break;
  }
}

void TreasureSkillModel::DeActiveSkill() {
  SkillBaseModel::DeActiveSkill();
  // A treasure that leaves the board in any way gives up its share of the darkness.
  ReleaseLight();
}

bool TreasureSkillModel::UseSkill(SlotData* slot, RacesType player) {
  // This comes first and, through DeActiveSkill, stops production and releases the darkness before
  // the reward is worked out. The skill's data and InstantId remain usable below.
  RemoveStandBy();
  auto* unit = dynamic_cast<CreatureSlotData*>(slot);
  const int raise = unit ? unit->RaiseAmount : 0;
  if (player == RacesType::Demon) {
    switch (style()) {
      // The reward grows with the raise: 3 raised at an amount of 2 pays 6 credits. A slot that is
      // not a creature slot counts as a raise of 0.
      case SkillTreasureStyle::RaiseUpCredit: DemonData().AddCredit(raise * data.amount, true, unit ? unit->LineIndex : 0); return true;
      case SkillTreasureStyle::CompleteManaGet: DemonData().AddCredit(data.amount, true, unit ? unit->LineIndex : 0); return false;
      case SkillTreasureStyle::Gamble_CompleteManaGet:
        if (IsMyPacket(RacesType::Demon)) useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
        return false;
      default: return false;
    }
  }
  switch (style()) {
    case SkillTreasureStyle::Regeneration: RunnerData().AddCredit(2, true, unit ? unit->LineIndex : 0); break;
    case SkillTreasureStyle::RegenDevilSP: Main().Demon().AdjustAPRegenBuff(-static_cast<float>(data.defaultDice)); break;
    case SkillTreasureStyle::RegenRunnerSP: Main().Runner().AdjustAPRegenBuff(-static_cast<float>(data.defaultDice)); break;
    case SkillTreasureStyle::GambleElementPowerDown:
      // Its own power-down goes; the darkness counter is not this style's.
      for (auto& e : Main().RunnerSlot().GetAllElementSlot()) RemoveOwnBuff(*e);
      break;
    case SkillTreasureStyle::ManaGet_RunnerStealFund: {
      const FieldLineData* line = Main().BattleField().GetLine(-1);
      // The credit is paid only if the slot being used is the very treasure on the line returned
      // for -1, compared by address.
      if (line && line->Treasure && line->Treasure.get() == slot)
        RunnerData().AddCredit(raise * data.amount, true, line->LineIndex);
      break;
    }
    // RemoveStandBy above has already released this share, so holdsLight_ is false and this call
    // changes nothing.
    case SkillTreasureStyle::AllElementPowerDown: AllElementPowerDown(false); break;
    default: break;
  }
  return true;
}

void TreasureSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int other) {
  if (!result) return;
  auto& slots = Main().RunnerSlot();
  switch (style()) {
    case SkillTreasureStyle::ElementPowerDown: {
      auto elements = slots.GetAllElementSlot();
      // Elements may have gone since the draw, so an index past the present list is dropped.
      if (other >= 0 && other < static_cast<int>(elements.size()))
        AddBuff(*elements[other], data.amount, BuffType::PowerDown);
      break;
    }
    case SkillTreasureStyle::GambleElementPowerDown:
      for (auto& e : slots.GetAllElementSlot()) AddBuff(*e, data.amount, BuffType::PowerDown);
      break;
    case SkillTreasureStyle::GambleProduceMana: {
      // The drawn amount travels; one outside the row's range is not this skill's draw.
      const int most = data.credit > data.amount ? data.credit - 1 : data.amount;
      if (other < data.amount || other > most) {
        Debugb::Warn("[skill] production amount out of range dropped: " + std::to_string(other));
        break;
      }
      Produce(other);
      break;
    }
    case SkillTreasureStyle::Gamble_ExtraMana: Produce(data.amount); break;
    case SkillTreasureStyle::Gamble_CompleteManaGet: DemonData().AddCredit(data.amount, true, 0); break;
    default: break;
  }
}

void TreasureSkillModel::ActiveRegenCredit(bool isRandomGetMana, bool isGambleGetMana) {
  // The watch calls EarningsFund on each observed change of produceTimer; without timer updates
  // nothing is produced. It sits in this skill's timers and ends when the skill is deactivated.
  Watch([this] { return produceTimer; },
        [this, isRandomGetMana, isGambleGetMana](int64_t) { EarningsFund(isRandomGetMana, isGambleGetMana); }, false);
}

void TreasureSkillModel::EarningsFund(bool isRandomGetMana, bool isGambleGetMana) {
  const int64_t cycle = Const::GetUnityTick(data.coolTime);
  // A cycle of zero or less must stop here, or the timer test would let each change pay out.
  if (cycle <= 0 || produceTimer < cycle) return;
  // Subtracting the cycle instead of setting zero keeps the surplus: with a cycle of 100 ticks and
  // a timer at 103, 3 ticks count toward the next payment. One call pays one cycle at most.
  produceTimer -= cycle;
  if (!isRandomGetMana && !isGambleGetMana) {
    Produce(data.amount);
    return;
  }
  // A gambled production is drawn on the Demon's client and applied on both from the packet.
  if (!IsMyPacket(RacesType::Demon)) return;
  bool result = true;
  int amount = data.amount;
  // The random style gambles on success as well as drawing the amount; a lost draw sends no
  // packet, but its cycle is already used up.
  if (isRandomGetMana) {
    result = Const::GambleResult(data.defaultDice);
    amount = data.credit > data.amount ? Const::RandomPick(data.amount, data.credit) : data.amount;
  }
  if (isGambleGetMana) result = Const::GambleResult(data.defaultDice);
  if (result) useSkill_syn(-1, -1, 1, amount);
}

void TreasureSkillModel::Produce(int amount) {
  Owner().AddCredit(amount, false, 0);
  // The credit is paid even if the slot is gone; only the slot's own production action is skipped.
  if (SlotData* s = m_SlotData.Get()) s->ActionProduce(amount);
}

// If treasures A, B and C take hold in that order, A lays the buffs while B and C only join the
// list. When A goes, B lays its own; when B goes first, A's buffs stay and just the count drops.
void TreasureSkillModel::AllElementPowerDown(bool isApply) {
  auto& holders = Registry().LightHolders();
  if (isApply) {
    // One treasure may stand in the list once, or the count would be too high.
    if (holdsLight_) return;
    holdsLight_ = true;
    holders.push_back(InstantId);
    Registry().SetLightOfDarknessCount(static_cast<int>(holders.size()));
    if (holders.size() > 1) return;
    LayLight();
    SystemMsg("MSG_SKILL_RUNNER_ELEMENT_DEBUFF");
    return;
  }
  ReleaseLight();
}

void TreasureSkillModel::LayLight() {
  // Every element position is watched: whenever one is filled it takes the darkness.
  for (int i = 0; i < Const::MAX_ELEMENT_SLOT; ++i) {
    auto* slots = &Main().RunnerSlot();
    // The first value is delivered too, so elements already in place are covered, not just those
    // filled later. HasBuff prevents a second layer from this treasure, which matters because the
    // multiplier would be applied again.
    Watch([slots, i] { return static_cast<int64_t>(slots->ElementSlotDatas[i]->IsSet ? 1 : 0); },
          [this, slots, i](int64_t set) {
            auto& e = *slots->ElementSlotDatas[i];
            if (set && !e.Buff->HasBuff(InstantId)) AddBuff(e, data.defaultDice, BuffType::PowerMultiplyDown);
          },
          true);
  }
}

void TreasureSkillModel::ReleaseLight() {
  if (!holdsLight_) return;
  holdsLight_ = false;
  auto& holders = Registry().LightHolders();
  // This has to be read before the erase, since afterwards the front of the list is already the
  // next holder.
  const bool wasLayer = !holders.empty() && holders.front() == InstantId;
  std::erase(holders, InstantId);
  Registry().SetLightOfDarknessCount(static_cast<int>(holders.size()));
  if (!wasLayer) return;
  // This treasure laid the buffs: they go with it, and the next holder lays its own.
  timers_.CancelAll();
  for (auto& e : Main().RunnerSlot().ElementSlotDatas) RemoveOwnBuff(*e);
  if (holders.empty()) return;
  // The new front holder lays buffs under its own InstantId, so its later removal finds them.
  auto* next = dynamic_cast<TreasureSkillModel*>(Registry().GetSkillBaseModel(holders.front()));
  if (next) next->LayLight();
}
