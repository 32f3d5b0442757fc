/*
 * Runs the effects of the Runner's devices: timed income, card cost changes, extra counters, pick
 * chance and protection from destruction. ActiveSkill stores the device slot and starts the watch
 * or draw its style needs, and DeActiveSkill takes back what was set outside the skill. Random
 * results and spent counters go through useSkill_syn and take effect in NetUseSkill, so both
 * clients change alike. The tool event class applies one effect to a chosen device and then ends
 * itself.
 */
#include "client/rules/skills/tool_skill_model.h"

#include <cstdlib>

#include "client/data/const.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

using T = SkillToolStyle;

namespace {
int Draw(int dice) { return Const::GambleResult(dice) ? 1 : 0; }
}  // namespace

void ToolSkillModel::ActiveSkill(int selectLine, int selectSlot, SlotData* device) {
  SkillBaseModel::ActiveSkill(selectLine, selectSlot, device);
  // Set before the switch because the cost watch started below reads the slot from here.
  m_SlotData = Ref(device);
  if (device) {
    if (device->Card.cardCategory == CardCategory::Food) {
      // Starting counters are filled in only when none are left, so a device that already has some
      // keeps them.
      if (device->FoodToken <= 0) device->FoodToken = data.amount;
    } else if (device->Card.cardCategory == CardCategory::Tool && device->Token <= 0) {
      device->Token = data.defaultToken;
    }
  }
  switch (style()) {
    case T::Regeneration:
    case T::GambleRegenMana:
    case T::ExtraManaGetCounterSum: ActiveRegenCredit(); break;
    case T::Reduce_Element_Cost: ChangeManaCost(CardCategory::Element, false); break;
    case T::ReduceSpellCardCost: ChangeManaCost(CardCategory::Spell, false); break;
    case T::CoreExtraCost: ChangeManaCost(CardCategory::Core, true); break;
    case T::ExtraPickAceessHand:
      // Uses the counter as just filled in: 10 per counter with 2 counters gives 20. The registry
      // limits the result to 0 to 100.
      if (device) Registry().SetExtraPickChance(data.defaultDice * device->Token);
      break;
    case T::RunFailDestoryItem: AvatarStateSubscribe(); break;
    case T::ExtraCounter:
      if (IsMyPacket(RacesType::Runner)) useSkill_syn(-1, -1, Draw(data.defaultDice), 0);
      break;
    default: break;
  }
}

void ToolSkillModel::ActiveRegenCredit() {
  // Each observed change of produceTimer checks whether a payout is due.
  Watch([this] { return produceTimer; }, [this](int64_t) { EarningsFund(); }, true);
}

void ToolSkillModel::EarningsFund() {
  // bufferNumber is the change in seconds built up by DoubleSkill, so stacking alters the period
  // from the next check on. A period of zero or less pays nothing.
  const int64_t period = Const::GetUnityTick(static_cast<int64_t>(data.coolTime) + bufferNumber);
  if (period <= 0 || produceTimer < period) return;
  // One call pays at most one period: with a period of 100 and a timer of 130, it pays once and
  // leaves 30.
  produceTimer -= period;  // the remainder carries over to the next sample
  int amount = data.amount;
  if (style() == T::ExtraManaGetCounterSum) {
    // Adds up the counters of all device slots, this one included, and pays a floored share: a sum
    // of 7 at 50 percent gives 3.
    int sum = 0;
    for (auto& d : Main().RunnerSlot().SlotDatas) sum += d->Token;
    amount = PercentFloor(sum, data.defaultDice);
  }
  if (style() == T::GambleRegenMana) {
    // Drawn on the Runner's client; both apply the packet, so the MP stays the same on both.
    if (IsMyPacket(RacesType::Runner) && Const::GambleResult(data.defaultDice)) useSkill_syn(-1, -1, 1, amount);
    return;
  }
  Produce(amount);
}

void ToolSkillModel::Produce(int amount) {
  // The owner is credited even when the device has left the board; only the slot's own reaction is
  // skipped.
  Owner().AddCredit(amount, true, 0);
  if (SlotData* s = m_SlotData.Get()) s->ActionProduce(amount);
}

void ToolSkillModel::ChangeManaCost(CardCategory category, bool isExtraCost) {
  SlotData* device = m_SlotData.Get();
  if (!device) return;
  SlotRef ref = m_SlotData;
  // The getter holds the weak reference, so a device that is gone reads as 0 counters and the cost
  // change falls back to zero.
  Watch([ref] {
    SlotData* s = ref.Get();
    return static_cast<int64_t>(s ? s->Token : 0);
  },
        [this, category, isExtraCost](int64_t count64) {
          const int count = static_cast<int>(count64);
          // Every full data.token counters make one step. With token 3, amount 2 and 7 counters
          // there are 2 steps and a reduction of 4, passed as the total and not as a difference. A
          // zero token gives no steps and avoids dividing by zero.
          const int steps = data.token != 0 ? count / data.token : 0;
          const bool exact = data.token != 0 ? count % data.token == 0 : count == 0;
          if (isExtraCost) {
            // A negative reduction raises the Demon's core cost.
            DemonData().AddReduce(CardCategory::Core, -(data.amount * steps));
            if (exact) SystemMsg("MSG_SKILL_CORE_RAISE_COST");
            return;
          }
          Owner().AddReduce(category, data.amount * steps);
          if (exact && Main().Session().LocalRaces() == RacesType::Runner)
            SystemMsg(category == CardCategory::Element ? "MSG_SKILL_ELEMENT_COST" : "MSG_SKILL_SPELL_COST");
        },
        true);
}

// Mirrors ActiveSkill: each reduction is removed from the same player and category it was given
// to, and the pick chance returns to zero.
void ToolSkillModel::DeActiveSkill() {
  SkillBaseModel::DeActiveSkill();
  switch (style()) {
    case T::Reduce_Element_Cost: Owner().RemoveReduce(CardCategory::Element); break;
    case T::ReduceSpellCardCost: Owner().RemoveReduce(CardCategory::Spell); break;
    case T::CoreExtraCost: DemonData().RemoveReduce(CardCategory::Core); break;
    case T::ExtraPickAceessHand: Registry().SetExtraPickChance(0); break;
    default: break;
  }
}

bool ToolSkillModel::UseSkill(SlotData* /*slot*/, RacesType /*player*/) {
  // The defence is decided where the destruction is: the Runner's client, or the only one.
  if (!IsMyPacket(RacesType::Runner)) return false;
  switch (style()) {
    case T::ExtraDefenceItem: return Const::GambleResult(data.defaultDice);
    case T::DefenceItemSlot: return DefenceItem();
    default: return false;
  }
}

bool ToolSkillModel::DefenceItem() {
  SlotData* device = m_SlotData.Get();
  // Enough counters for one defence must be present. The answer is given at once, while the
  // counters drop only when the packet is applied.
  if (!device || device->Token < data.token) return false;
  // The counter is spent on both clients through the packet, so both keep the same count.
  useSkill_syn(-1, -1, 1, data.token);
  return true;
}

void ToolSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int /*other*/) {
  if (!result) return;
  SlotData* device = m_SlotData.Get();
  switch (style()) {
    case T::ExtraCounter:
      if (device) device->Token += data.amount;
      break;
    // The sizes are this client's own row; the packet's amount is never trusted.
    case T::GambleRegenMana: Produce(data.amount); break;
    case T::DefenceItemSlot: {
      if (!device) break;
      device->Token -= data.token;
      // While counters remain the item stays. At zero or below, every worn device with the same
      // card number is destroyed.
      if (device->Token > 0) break;
      SystemMsg("MSG_SKILL_DEFENCE_SUCCESS");
      auto& slots = Main().RunnerSlot();
      // Collected first as shared pointers, so destroying slots cannot upset the loop over
      // SlotDatas or free a device still waiting its turn.
      std::vector<std::shared_ptr<DeviceSlotData>> worn;
      for (auto& d : slots.SlotDatas)
        if (d->Card.num == usedCardID) worn.push_back(d);
      for (auto& d : worn) slots.DestroySlot(*d);
      break;
    }
    default: break;
  }
}

void ToolSkillModel::RunFail() {
  if (style() != T::RunFailDestoryItem) return;
  if (SlotData* device = m_SlotData.Get()) {
    auto keep = Main().RunnerSlot().GetDeviceSlotDataById(device->InstantId);
    if (keep) Main().RunnerSlot().DestroySlot(*keep);
  }
  // The skill ends even if its device was already gone.
  RemoveStandBy();
}

// Handles playing the same card again on a device: counters are added first, so the pick chance
// below uses the new count. Returns 1, where the base returns 0.
int ToolSkillModel::DoubleSkill(SlotData* slot, RacesType player) {
  SkillBaseModel::DoubleSkill(slot, player);
  if (slot && slot->Card.cardCategory == CardCategory::Tool) slot->Token += data.tokenAdd;
  switch (style()) {
    case T::Regeneration:
    case T::GambleRegenMana:
    case T::ExtraManaGetCounterSum:
      // The limit is tested before the step, so the last step may pass half the cooldown. With
      // coolTime 10 and diceAdd -2, bufferNumber goes to -2, -4 and -6, and the next play only
      // shows the maximum message.
      if (static_cast<float>(data.coolTime) * 0.5f > static_cast<float>(std::abs(bufferNumber))) {
        bufferNumber += data.diceAdd;
        if (slot) slot->ProducePointMax = Const::GetUnityTick(static_cast<int64_t>(data.coolTime) + bufferNumber);
      } else if (Main().Session().LocalRaces() == RacesType::Runner) {
        Main().Message().ShowFloatingText(Text("MSG_ACTION_MAX_STACK_SLOT"));
      }
      break;
    case T::ExtraPickAceessHand:
      if (slot) Registry().SetExtraPickChance(data.defaultDice * slot->Token);
      break;
    case T::ExtraCounter:
      if (IsMyPacket(RacesType::Runner)) useSkill_syn(-1, -1, Draw(data.defaultDice), 0);
      break;
    default: break;
  }
  return 1;
}

void ToolEventSkillModel::ActiveSkill(int lane, int /*slot*/, SlotData* device) {
  m_slotData = Ref(device);
  const int s = static_cast<int>(style());
  // Without a device or a known style nothing happens, and the skill is not ended here.
  if (!device || s < 1 || s > 5) return;
  auto& slots = Main().RunnerSlot();
  switch (style()) {
    case SkillToolEventStyle::CounterUp:
      device->Token += data.amount;
      RemoveStandBy();
      break;
    case SkillToolEventStyle::CounterUp_Gamble:
    case SkillToolEventStyle::ManaGet_Gamble:
      // The skill stays alive until the drawn result arrives, because NetUseSkill has to find it
      // by id.
      if (IsMyPacket(RacesType::Runner)) useSkill_syn(lane, -1, Draw(data.defaultDice), 0);
      break;
    case SkillToolEventStyle::ManaGet_CounterSum_ToolDismentle:
      // The counters are read before the device is destroyed. A half rounds to even: 5 counters at
      // 50 percent give 2.
      RunnerData().AddCredit(PercentRound(device->Token, data.defaultDice), true, 0);
      slots.DestroySlot(*device);
      RemoveStandBy();
      break;
    case SkillToolEventStyle::ManaGet_ToolDismentle:
      RunnerData().AddCredit(data.amount, true, 0);
      slots.DestroySlot(*device);
      RemoveStandBy();
      break;
    default: break;
  }
}

void ToolEventSkillModel::NetUseSkill(int /*lineIndex*/, int /*targetStageIndex*/, bool result, int /*other*/) {
  if (result) {
    if (style() == SkillToolEventStyle::ManaGet_Gamble) RunnerData().AddCredit(data.amount, true, 0);
    if (style() == SkillToolEventStyle::CounterUp_Gamble)
      if (SlotData* d = m_slotData.Get()) d->Token += data.amount;
  }
  // Runs on a miss as well, so a failed draw also ends the skill.
  RemoveStandBy();
}
