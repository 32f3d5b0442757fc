/*
 * Runs the event cards of both sides from the moment they are played. ActiveSkill either applies
 * the effect at once, sends a random draw from one client, or tags creatures and stores the lane
 * in bufferNumber for a later step of the run. NetUseSkill applies the drawn results on arrival.
 * RemoveStandBy marks the end of a card's work, so each path has to decide whether the skill is
 * finished or still has buffs or a run to look after.
 */
#include "client/rules/skills/event_skill_model.h"

#include <algorithm>

#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

using S = SkillEventStyle;

namespace {
// Styles that keep the chosen lane and watch the avatar for the steps of a run.
bool WatchesRun(S s) {
  // A style missing from this list gets neither the shared lane assignment nor the avatar
  // subscription in ActiveSkill, so a new style that waits for a run must be added here.
  switch (s) {
    case S::BypassFirst: case S::BypassServer: case S::CreatureDeActiveAllSkillX: case S::RunnerDefeatExtraCost:
    case S::CreatureRemove: case S::CreatureDeActive: case S::Gamble_CreatureRemove_RunSuccess:
    case S::LineCreatureDebuffPower: case S::CreatureDeActive_RunSuccess: case S::RunSuccessGetMana:
    case S::GambleRunSuccessGetMana: case S::ElementPowerUp: case S::RunLinePowerDown:
    case S::CreatureDeActive_OneTarget: case S::Gamble_CreatureRemove_EndRun: case S::Gamble_CreatureDeActive_EndRun:
    case S::Gamble_LineCreaturePowerUp: case S::CreatureRemove_OneTarget: return true;
    default: return false;
  }
}
// Gives an int because it is passed straight on as the result argument of the skill packet.
int Draw(int dice) { return Const::GambleResult(dice) ? 1 : 0; }
}  // namespace

int EventSkillModel::AvatarLane() const { return Main().BattleField().avatar.lineIndex; }
// Mark compares the stored lane with this one, while several cancel steps in RunEnd and RunFail go
// by AvatarLane.
int EventSkillModel::LastRunLane() const { return Main().BattleField().GetRunLineIndex(); }

void EventSkillModel::ActiveSkill(int lane, int slot, SlotData* /*eventSlot*/) {
  auto& main = Main();
  auto& field = main.BattleField();
  auto& slots = main.RunnerSlot();
  const S s = style();
  if (WatchesRun(s)) {
    // These two styles are not tied to the chosen lane: one raises the Runner's elements, the
    // other weakens whichever lane the avatar is in.
    if (s != S::ElementPowerUp && s != S::RunLinePowerDown) bufferNumber = lane;
    AvatarStateSubscribe();
  }
  switch (s) {
    case S::Credit:
    case S::GetMana:
      // A negative lane, as used for no lane, is passed on as 0.
      Owner().AddCredit(data.amount, true, std::max(lane, 0));
      RemoveStandBy();
      break;
    case S::GetStamina:
      Owner().AddOverAP(data.amount);
      RemoveStandBy();
      break;
    case S::Gamble_GetStamina:
    case S::GambleManaGet:
      // Drawn once, on the owner's client, so both clients agree on the outcome.
      if (IsMyPacket(owner)) useSkill_syn(lane, -1, Draw(data.defaultDice), 0);
      break;
    case S::CreditPerActiveCreatures: {
      int active = 0;
      for (auto& c : field.GetAllCreature()) active += c->IsActive ? 1 : 0;
      // Creatures that are not active add nothing: 3 active out of 5 with an amount of 2 give the
      // Demon 6 credit.
      DemonData().AddCredit(data.amount * active, true, std::max(lane, 0));
      RemoveStandBy();
      break;
    }
    case S::PowerDownActiveCreatures:
      for (auto& c : field.GetAllCreature())
        if (c->IsActive) AddBuff(*c, PercentRound(c->GetTotalPower(), data.defaultDice), BuffType::PowerDown);
      RemoveStandBy();
      break;
    case S::CounterSlotCounterPlus:
      slots.AllCounterSlotCounterPlus(data.amount);
      RemoveStandBy();
      break;
    case S::GetMana_CounterSum: {
      int counter = 0;
      // Negative tokens count as zero, so slots holding 3, -1 and 2 give 5.
      for (auto& d : slots.SlotDatas) counter += std::max(0, d->Token);
      RunnerData().AddCredit(PercentRound(counter, data.defaultDice), true, 0);
      break;
    }
    case S::CreatrueBuffRemove_OneTarget: {
      auto target = field.GetCreature(lane, slot);
      const int count = static_cast<int>(target->Buff->GetBuffs().size());
      // With no buffs there is nothing to draw from and no packet will come, so the skill has to
      // leave standby here.
      if (count == 0) {
        RemoveStandBy();
      } else if (IsMyPacket(owner)) {
        // The drawn number is a position in the target's buff list; RemoveBuffsOfCard turns it
        // back into a card when the packet is handled.
        useSkill_syn(lane, slot, 1, Const::RandomPick(0, count));
      }
      break;
    }
    case S::CreatureBuffRemove_Line:
      for (auto& c : field.GetLineCreatures(lane)) {
        auto buffs = c->Buff->GetBuffs();
        // The first buff that cannot be duplicated picks the group, and everything sharing its
        // rootID goes with it. With such buffs of roots 7, 7 and 9, both 7s are removed and 9
        // stays. Creatures without such a buff are skipped.
        auto first = std::find_if(buffs.begin(), buffs.end(), [](const BuffData& b) { return !b.canDuplicatedBuff; });
        if (first == buffs.end()) continue;
        const int64_t root = first->rootID;
        for (const BuffData& b : buffs)
          if (b.rootID == root) c->Buff->RemoveBuff(b.buffID);
      }
      break;
    case S::PowerUp: AddBuff(*field.GetCreature(lane, slot), data.amount, BuffType::PowerUp); break;
    case S::ShadowRun: field.SetShadowLine(lane); break;
    case S::StaminaBoost: StaminaBoost(); break;
    case S::Gamble_PowerUp_LineRandomOneTarget:
    case S::Gamble_PowerUp:
    case S::Gamble_LineCreaturePowerUp:
      // Demon effects: the Demon's client draws.
      if (IsMyPacket(RacesType::Demon)) useSkill_syn(lane, slot, Draw(data.defaultDice), 0);
      break;
    case S::GambleCounterSlotCounterPlus:
      if (IsMyPacket(RacesType::Runner)) useSkill_syn(lane, -1, Draw(data.defaultDice), 0);
      break;
    case S::Gamble_CreatureBuffRemove_All:
      if (IsMyPacket(RacesType::Runner)) useSkill_syn(lane, slot, Draw(data.defaultDice), 0);
      break;
    case S::RandomCreaturePowerDown: RandomCreaturePowerDown(false); break;
    case S::GambleRandomCreaturePowerDown: RandomCreaturePowerDown(true); break;
    case S::CreatureDeActiveAllSkillX:
    case S::CreatureRemove:
    case S::CreatureDeActive:
    case S::RunnerDefeatExtraCost:
    case S::Gamble_CreatureRemove_EndRun:
    // The creatures are merely tagged for now with a None buff of amount 0. Removal, deactivation
    // or the Runner's extra cost follows at a later step of the run.
    case S::Gamble_CreatureDeActive_EndRun: LineCreatureSkillApply(lane, BuffType::None, 0); break;
    case S::LineCreatureDebuffPower:
      for (auto& c : field.GetLineCreatures(lane))
        AddBuff(*c, PercentFloor(c->GetTotalPower(), data.defaultDice), BuffType::PowerDown);
      break;
    case S::ElementPowerUp:
      // The percentage for this style comes from data.credit, not from data.defaultDice as in the
      // lane style above.
      for (auto& e : slots.GetAllElementSlot())
        AddBuff(*e, PercentFloor(e->GetTotalPower(), data.credit), BuffType::PowerUp);
      break;
    // This buff is also how Mark finds the chosen creature at the end of the run, through
    // HasBuff(InstantId).
    case S::CreatureDeActive_OneTarget: AddBuff(*field.GetCreature(lane, slot), 0, BuffType::DeActive); break;
    case S::CreatureRemove_OneTarget: AddBuff(*field.GetCreature(lane, slot), 0, BuffType::ReverseSpawn); break;
    case S::GetCreatureActiveMana: {
      auto target = field.GetCreature(lane, slot);
      AddBuff(*target, 0, BuffType::None);
      // The reward is fixed when the card is played, so later changes to the creature's activation
      // cost do not alter it. A cost of 5 at 50 percent gives 2. For this style bufferNumber holds
      // mana, not a lane.
      bufferNumber = PercentFloor(target->GetActiveMana(), data.defaultDice);
      manaTarget_ = target;
      std::weak_ptr<CreatureSlotData> weak = target;
      // The watched value is 1 while the creature is active and 0 otherwise. The weak pointer
      // avoids keeping the creature alive for the watch, and one that is gone reads as 0.
      Watch([weak] {
        auto c = weak.lock();
        return static_cast<int64_t>(c && c->IsActive ? 1 : 0);
      },
            [this](int64_t active) { MarkOfMana(active != 0); }, true);
      break;
    }
    case S::EmptySkill_2:
      // The lane the card was played on is the lane it weakens after a run there.
      bufferNumber = lane >= 0 ? lane : 0;
      break;
    default: break;  // None, SkillRunForceQuit, the empty skills, LinePowerUp, ForestOfNight
  }
}

void EventSkillModel::StaminaBoost() {
  const float dice = static_cast<float>(data.defaultDice);
  PlayerModel* side = &OwnerModel();
  side->AdjustAPRegenBuff(dice);
  const bool mine = Main().Session().LocalRaces() == owner;
  if (mine) Main().Message().AddSystemMsg(usedCardName + " " + Text("MSG_SKILL_STAMINA_BOOST"));
  // Registry-owned: the boost ends even if this skill has gone, and the wait ends with the match.
  SkillModel* reg = &Registry();
  SkylatchMain* main = &Main();
  const int64_t id = InstantId;
  // The text is built now because the callback may run after this skill, and its usedCardName,
  // have gone.
  const std::string endText = usedCardName + " " + Text("MSG_SKILL_STAMINA_BOOST_END");
  MatchAfter(static_cast<double>(data.coolTime) / 1000.0, [side, dice, mine, reg, main, id, endText] {
    // The boost is undone before the skill is looked up, so a null result skips nothing but the
    // standby step.
    side->AdjustAPRegenBuff(-dice);
    if (mine) main->Message().AddSystemMsg(endText);
    if (SkillBaseModel* s = reg->GetSkillBaseModel(id)) s->RemoveStandBy();
  });
}

void EventSkillModel::MarkOfMana(bool isActive) {
  if (!isActive) return;
  // The credit is added on the Runner's client alone, while the buff and the standby are cleared
  // on whichever client gets here.
  if (IsMyPacket(RacesType::Runner)) {
    SystemMsg("MSG_SKILL_MANA_FLAG");
    RunnerData().AddCredit(bufferNumber, true, 0);
  }
  if (auto c = manaTarget_.lock()) RemoveOwnBuff(*c);
  RemoveStandBy();
}

void EventSkillModel::RandomCreaturePowerDown(bool isGamble) {
  if (!IsMyPacket(RacesType::Runner)) return;
  auto all = Main().BattleField().GetAllCreature();
  std::vector<std::shared_ptr<CreatureSlotData>> list;
  if (!isGamble) {
    for (auto& c : all) {
      auto buffs = c->Buff->GetBuffs();
      if (buffs.empty()) {
        list.push_back(c);
        continue;
      }
      for (const BuffData& b : buffs)
        if (b.useCardID != usedCardID) list.push_back(c);
    }
    // For this card data.credit is the number of picks, not a price. With 3 picks and 2 entries,
    // two packets are sent and the last round does nothing.
    for (int i = 0; i < data.credit; ++i) {
      if (list.empty()) continue;
      const int pick = Const::RandomPick(0, static_cast<int>(list.size()));
      auto c = list[pick];
      // Taking the entry out keeps it from being drawn a second time.
      list.erase(list.begin() + pick);
      useSkill_syn(c->LineIndex, c->StageIndex, 1, 0);
    }
    return;
  }
  // One draw decides for the whole group. A loss still sends a packet, since NetUseSkill ends the
  // standby on a failed result.
  if (!Const::GambleResult(data.defaultDice)) {
    useSkill_syn(-1, -1, 0, 0);
    return;
  }
  // A won draw hits the creatures that already carry a buff from this same card, not random ones.
  for (auto& c : all)
    for (const BuffData& b : c->Buff->GetBuffs())
      if (b.useCardID == usedCardID) list.push_back(c);
  for (auto& c : list) useSkill_syn(c->LineIndex, c->StageIndex, 1, 0);
}

void EventSkillModel::RemoveBuffsOfCard(CreatureSlotData& creature, int index) {
  auto buffs = creature.Buff->GetBuffs();
  if (index < 0 || index >= static_cast<int>(buffs.size())) return;
  // The index names one buff, but all buffs from its card are removed: with card IDs 4, 8, 4 and
  // index 2, both buffs of card 4 go.
  const int64_t card = buffs[index].useCardID;
  for (const BuffData& b : buffs)
    if (b.useCardID == card) creature.Buff->RemoveBuff(b.buffID);
}

// Leaving the switch with break reaches RemoveStandBy and finishes the skill; return keeps it in
// standby. Lost draws break, while successes that leave buffs to cancel or a run to wait for
// return. A new style has to choose between the two.
void EventSkillModel::NetUseSkill(int lane, int stage, bool result, int other) {
  auto& main = Main();
  auto& field = main.BattleField();
  switch (style()) {
    case S::Gamble_PowerUp_LineRandomOneTarget:
      if (!result) break;
      // The creature at the packet's stage is passed over and the rest of the lane gets the full
      // amount.
      for (auto& c : field.GetLineCreatures(lane))
        if (c->StageIndex != stage) AddBuff(*c, data.amount, BuffType::PowerUp);
      return;
    case S::Gamble_PowerUp:
      if (!result) break;
      AddBuff(*field.GetCreature(lane, stage), data.amount, BuffType::PowerUp);
      return;
    case S::GambleCounterSlotCounterPlus:
      if (result) main.RunnerSlot().AllCounterSlotCounterPlus(data.amount);
      break;
    case S::Gamble_CreatureBuffRemove_All:
      if (result) {
        SystemMsg("MSG_SKILL_MEMORY_OF_FLOW_GAMBLE");
        // Unlike the single-lane removal, this has no grouping by rootID: all buffs that cannot be
        // duplicated go, on the whole board.
        for (auto& c : field.GetAllCreature())
          for (const BuffData& b : c->Buff->GetBuffs())
            if (!b.canDuplicatedBuff) c->Buff->RemoveBuff(b.buffID);
      } else {
        SystemMsg("MSG_SKILL_MEMORY_OF_FLOW");
      }
      break;
    case S::RandomCreaturePowerDown:
    case S::GambleRandomCreaturePowerDown:
      if (!result) break;
      AddBuff(*field.GetCreature(lane, stage), data.amount, BuffType::PowerDown);
      return;
    case S::Gamble_CreatureRemove_EndRun:
      if (!result) break;
      // Mark ends the standby itself when the lane matches. After a run in another lane the skill
      // must keep waiting, so this returns instead of breaking.
      CreatureRemove(false, false);
      return;
    case S::Gamble_CreatureDeActive_EndRun:
      if (!result) break;
      CreatureDeActive(false, false);
      return;
    case S::Gamble_CreatureRemove_RunSuccess:
      if (result) {
        auto c = field.GetCreature(lane, stage);
        if (c->LineIndex >= 0) c->reverseSpawnTarget = true;
      }
      break;
    case S::Gamble_LineCreaturePowerUp:
      if (!result) break;
      // The lane stored when the card was played is used here, not the one in the packet.
      LineCreatureSkillApply(bufferNumber, BuffType::PowerUp, data.amount);
      return;
    case S::GambleManaGet:
      if (result) Owner().AddCredit(data.amount, true, std::max(lane, 0));
      break;
    case S::Gamble_GetStamina:
      if (result) Owner().AddOverAP(data.amount);
      break;
    case S::CreatrueBuffRemove_OneTarget:
      if (result) RemoveBuffsOfCard(*field.GetCreature(lane, stage), other);
      break;
    default:
      if (result) return;  // any other style: a success changes nothing
      break;
  }
  RemoveStandBy();
}

void EventSkillModel::LineCreatureSkillApply(int lane, BuffType type, int amount) {
  // A negative lane means none was chosen; the check also keeps -1 away from GetLineCreatures.
  if (lane < 0) return;
  for (auto& c : Main().BattleField().GetLineCreatures(lane)) AddBuff(*c, amount, type);
}

void EventSkillModel::LineBuffCancel(int lane) {
  if (lane < 0) return;
  for (auto& c : Main().BattleField().GetLineCreatures(lane)) RemoveOwnBuff(*c);
}

void EventSkillModel::ForceCreatureActivated(int lane) {
  // Calls for another lane are ignored and leave the skill waiting; on a match the creatures are
  // switched on directly and the skill is finished.
  if (lane != bufferNumber) return;
  for (auto& c : Main().BattleField().GetLineCreatures(lane)) c->IsActive = true;
  RemoveStandBy();
}
