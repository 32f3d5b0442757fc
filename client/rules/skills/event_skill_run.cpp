// Event skills at the steps of a run and at its end.
#include "client/data/const.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skills/event_skill_model.h"
#include "client/rules/skills/skill_model.h"
#include "client/rules/skylatch_main.h"

using S = SkillEventStyle;

// Flags creatures in the lane of the last run for removal or deactivation. Unless always is set,
// creatures that have active skills are spared. With isOneTarget, just the creature carrying this
// skill's own buff can be flagged.
void EventSkillModel::Mark(bool always, bool isOneTarget, bool remove) {
  if (bufferNumber != LastRunLane()) return;  // another lane's run: keep waiting
  auto creatures = Main().BattleField().GetLineCreatures(LastRunLane());
  // One lambda serves both effects by choosing which flag to set; the creature itself is not
  // removed or switched off here.
  auto mark = [remove](CreatureSlotData& c) { (remove ? c.reverseSpawnTarget : c.deActiveTarget) = true; };
  if (!isOneTarget) {
    for (auto& c : creatures)
      if (always || c->GetActiveSkillList().empty()) mark(*c);
    // The lane matched, so the card is used up even when no creature qualified.
    RemoveStandBy();
    return;
  }
  for (auto& c : creatures) {
    // The buff was put on in ActiveSkill. If its bearer is not in this lane, or has active skills
    // and always is false, the loop ends without RemoveStandBy and the skill waits for another
    // run.
    if (c->Buff->HasBuff(InstantId) && (always || c->GetActiveSkillList().empty())) {
      mark(*c);
      RemoveStandBy();
      return;
    }
  }
}

void EventSkillModel::CreatureDeActive(bool always, bool isOneTarget) { Mark(always, isOneTarget, false); }
void EventSkillModel::CreatureRemove(bool always, bool isOneTarget) { Mark(always, isOneTarget, true); }

void EventSkillModel::RunEnd() {
  auto& main = Main();
  switch (style()) {
    // Passing true for always makes this style flag creatures with active skills as well.
    case S::CreatureDeActive: CreatureDeActive(true, false); break;
    case S::LineCreatureDebuffPower:
      if (AvatarLane() == bufferNumber) {
        LineBuffCancel(bufferNumber);
        RemoveStandBy();
      }
      break;
    case S::ElementPowerUp:
      // The buffs were given without regard to a lane, so they come off after a run in any lane.
      for (auto& e : main.RunnerSlot().GetAllElementSlot()) RemoveOwnBuff(*e);
      RemoveStandBy();
      break;
    case S::BypassFirst:
    case S::BypassServer:
    case S::CreatureDeActive_RunSuccess:
    case S::RunSuccessGetMana:
    // These styles last for one run. EndAccess has paid out by now if access was reached;
    // otherwise the card ends here without effect.
    case S::GambleRunSuccessGetMana: RemoveStandBy(); break;
    case S::RunLinePowerDown:
      LineBuffCancel(AvatarLane());
      RemoveStandBy();
      break;
    case S::CreatureDeActive_OneTarget: CreatureDeActive(false, true); break;
    case S::CreatureRemove_OneTarget: CreatureRemove(false, true); break;
    case S::Gamble_CreatureRemove_EndRun:
    case S::Gamble_CreatureDeActive_EndRun:
      // Both outcomes are sent: a win goes on to Mark through NetUseSkill, a loss ends the standby
      // there.
      if (IsMyPacket(RacesType::Demon)) useSkill_syn(-1, -1, Const::GambleResult(data.defaultDice) ? 1 : 0, 0);
      break;
    case S::Gamble_LineCreaturePowerUp:
      if (AvatarLane() == bufferNumber) LineBuffCancel(bufferNumber);
      break;
    case S::EmptySkill_2:
      // Weakens the lane's creatures once a run there has ended, until the next run's end.
      if (bufferNumber > 9) {
        // Adding 100 marks that the weakening step has been done: lane 3 is stored as 103, and the
        // next RunEnd sees a value above 9 and takes 100 off to get lane 3 back. This works as
        // long as lane indices stay at 9 or below.
        LineBuffCancel(bufferNumber - 100);
        RemoveStandBy();
      } else {
        if (AvatarLane() == bufferNumber)
          for (auto& c : main.BattleField().GetLineCreatures(bufferNumber))
            AddBuff(*c, PercentFloor(c->GetTotalPower(), data.defaultDice), BuffType::PowerDown);
        bufferNumber += 100;
      }
      break;
    default: break;
  }
}

void EventSkillModel::RunStart(int /*lineIndex*/) {
  if (style() != S::RunLinePowerDown) return;
  After(0.5, [this] {
    RunMsg("MSG_WOOD", RacesType::Runner);
    // The lane is read when the delay is over, not when the run starts, and RunEnd later cancels
    // the buffs by AvatarLane too.
    for (auto& c : Main().BattleField().GetLineCreatures(AvatarLane()))
      AddBuff(*c, PercentFloor(c->GetTotalPower(), data.defaultDice), BuffType::PowerDown, true);
  });
}

void EventSkillModel::RunFail() {
  if (style() != S::RunnerDefeatExtraCost || AvatarLane() != bufferNumber) return;
  auto& runner = RunnerData();
  // The cost is a share of what the Runner holds at the moment of failure: 20 credit at 25 percent
  // costs 5.
  const int cost = PercentRound(runner.credit, data.defaultDice);
  SystemMsg("MSG_SKILL_RUNNER_MANA_DECREASE");
  runner.UseCredit(cost);
  // Takes off the None buffs that ActiveSkill put on the lane as tags.
  LineBuffCancel(bufferNumber);
  RemoveStandBy();
}

bool EventSkillModel::EndAccess(int /*lineIndex*/) {
  switch (style()) {
    case S::CreatureDeActiveAllSkillX: CreatureDeActive(false, false); break;
    case S::CreatureRemove: CreatureRemove(false, false); break;
    case S::CreatureDeActive_RunSuccess:
      CreatureDeActive(false, false);
      RunMsg("MSG_WALTZ", RacesType::Runner);
      break;
    // No standby change is needed here, as RunEnd ends this style after the run.
    case S::RunSuccessGetMana: RunnerData().AddCredit(data.amount, true, 0); break;
    case S::GambleRunSuccessGetMana:
      // The Runner's MP changes on the Runner's client; the battle-pass packets carry it over.
      if (IsMyPacket(RacesType::Runner) && Const::GambleResult(data.defaultDice))
        RunnerData().AddCredit(data.amount, true, 0);
      RemoveStandBy();
      break;
    case S::Gamble_CreatureRemove_RunSuccess:
      if (IsMyPacket(RacesType::Runner))
        for (auto& c : Main().BattleField().GetLineCreatures(LastRunLane()))
          if (c->GetActiveSkillList().empty() && Const::GambleResult(data.defaultDice))
            useSkill_syn(c->LineIndex, c->StageIndex, 1, 0);
      break;
    default: break;
  }
  return true;
}
