/*
 * Decides for both sides during a run: the Demon's choice between activating a creature and
 * raising up a core, and the Runner's answer to a firewall battle. The Demon's choice goes into
 * PriorityData for others to act on, while the Runner's goes to the battle dialog after a short
 * timer.
 */
#include "client/ai/run_priority_nodes.h"

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

// Also drops a queued action, so each tick decides afresh from the current state of the run.
void RunPriorityCheckNode::Resetpriority() {
  blackBoard.PriorityData.ReSetPriority();
  blackBoard.ClearWaitAction();
}

Result RunPriorityCheckNode::Execute() {
  Resetpriority();
  Debugb::Debug("[AI] Run Mode ");
  const int cores = blackBoard.GetValueInt(BTKey::CoreCount);
  const int runLine = blackBoard.GetValueInt(BTKey::RunLineIndex);
  const int access = blackBoard.GetValueInt(BTKey::AccessCreatureIndex);
  const bool waiting = blackBoard.GetValueBool(BTKey::IsWaitingCreatureActive);
  const int credit = blackBoard.AIData().credit;
  const int ap = blackBoard.AIData().actionPoint;
  const auto creatures = mainGame->BattleField().GetLineCreatures(runLine);
  // Credit needed to activate every creature in the run lane; empty entries are skipped.
  int total = 0;
  for (const auto& c : creatures)
    if (c) total += c->Card.credit;
  BTExecuteAction next = BTExecuteAction::None;
  if (waiting) {
    int cost = 0;
    // An index outside the lane or an empty entry leaves the cost at 0, which counts as
    // affordable.
    if (access >= 0 && access < static_cast<int>(creatures.size()) && creatures[access]) cost = creatures[access]->Card.credit;
    if (cost <= credit) {
      next = BTExecuteAction::CreatureActive;
      Debugb::Debug("[AI] RUN AI : CreatureActive");
    }
  } else if (cores > 0 && ap > 0 && total < credit) {
    // Reached only when credit exceeds the whole lane's cost: creatures costing 3 and 2 need at
    // least 6, as 5 is not enough.
    if (blackBoard.Random().GambleResult(20)) {
      next = BTExecuteAction::CreatureActive;
      Debugb::Debug("[AI] RUN AI : CreatureActive (RaiseUp Gamble Success)");
    } else {
      next = BTExecuteAction::RaiseUp;
      Debugb::Debug("[AI] RUN AI : RaiseUp Core");
    }
  }
  blackBoard.PriorityData.executeActionType = next;
  return Result::RUNNING;
}

void BattlePriorityCheckNode::Resetpriority() {
  blackBoard.delay = 0;
  blackBoard.PriorityData.ReSetPriority();
}

Result BattlePriorityCheckNode::Execute() {
  // Nothing to do outside a battle, or once this battle's answer has been given.
  if (!blackBoard.isBattle || blackBoard.isBreakCreature) return Result::RUNNING;
  if (blackBoard.delay <= 0) {
    ++blackBoard.delay;  // one tick's wait after the battle begins
    return Result::RUNNING;
  }
  Resetpriority();
  TryBreakCreature();
  return Result::SUCCESS;
}

// Breaks through only if credit covers the full expected cost; equal is enough.
void BattlePriorityCheckNode::TryBreakCreature() {
  const bool canBreakThrough = blackBoard.AIData().credit >= mainGame->BattleField().Battle.ExpectFullManaCost;
  if (!InGameUI.IsActive()) InGameUI.ActivateHidden();
  Debugb::Debug(std::string("[AI] All Check = ") + (canBreakThrough ? "True" : "False"));
  InGameUI.SetAllCheck(canBreakThrough);
  // The decision is marked taken now, so a tick during the wait does not start a second one.
  blackBoard.isBreakCreature = true;
  // The answer is captured by value, so the result matches the check already shown even if credit
  // changes during the wait. The callback uses this node, which is why Dispose cancels the timers.
  timers_.After(0.01, [this, canBreakThrough] {
    Debugb::Debug("[Battle] AI CurMana = " + std::to_string(blackBoard.AIData().credit) +
                " || expectCost = " + std::to_string(mainGame->BattleField().Battle.ExpectFullManaCost));
    InGameUI.OnResult(canBreakThrough);
    Debugb::Debug(std::string("[AI] Break Through Creature = ") + (canBreakThrough ? "True" : "False") +
                " || sp = " + std::to_string(blackBoard.AIData().actionPoint) +
                " || mp = " + std::to_string(blackBoard.AIData().credit));
  });
}
