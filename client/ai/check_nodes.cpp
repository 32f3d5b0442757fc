/*
 * Reads the match state into the blackboard and tells whether a run is on. The nodes that gather
 * facts return RUNNING, which lets an enclosing BTSequence go on to its next child, while
 * RunCheckNode and NormalCheckNode return SUCCESS or FAILURE and so act as gates. Facts go either
 * into the keyed store or, per lane, into LineDatas. They are snapshots, so these nodes must run
 * before the nodes that use them.
 */
#include "client/ai/check_nodes.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

Result SPCheckNode::Execute() {
  blackBoard.SetValueBool(BTKey::HasSP, blackBoard.AIData().actionPoint > 0);
  return Result::RUNNING;
}

Result MPCheckNode::Execute() {
  blackBoard.SetValueBool(BTKey::HasMP, blackBoard.AIData().credit > 0);
  return Result::RUNNING;
}

Result RunCheckNode::Execute() {
  return blackBoard.mainGame->BattleField().avatar.IsShow() ? Result::SUCCESS : Result::FAILURE;
}

// The exact opposite of RunCheckNode, so for the same board state just one of the two lets its
// branch proceed.
Result NormalCheckNode::Execute() {
  return blackBoard.mainGame->BattleField().avatar.IsShow() ? Result::FAILURE : Result::SUCCESS;
}

// Rebuilds each lane's keep summary and the totals from scratch. A keep of a category other than
// Trap, Treasure or Core still counts in the total, so the three kinds need not add up to it.
Result KeepCheckNode::Execute() {
  auto& board = blackBoard.mainGame->BattleField();
  int total = 0, traps = 0, treasures = 0, cores = 0;
  // Bounded by the constant, the board and LineDatas, so a shorter board or a disposed blackboard
  // causes no access out of range.
  const int lanes = std::min<int>(Const::MAX_BATTLEFIELD_LINE, static_cast<int>(board.BattleFieldLines.size()));
  for (int i = 0; i < lanes && i < static_cast<int>(blackBoard.LineDatas.size()); ++i) {
    auto& summary = blackBoard.LineDatas[i];
    summary.TreasureType = CardCategory::None;
    const auto& keep = board.BattleFieldLines[i].Treasure;
    if (keep) {
      const CardCategory kind = keep->Card.cardCategory;
      ++total;
      if (kind == CardCategory::Trap) ++traps;
      if (kind == CardCategory::Treasure) ++treasures;
      if (kind == CardCategory::Core) ++cores;
      summary.SetTreasureInfo(kind, true, keep->IsActive, keep->RaiseAmount);
    } else {
      // Passing isSpawn as false also clears the lane's AITrapCheck.
      summary.SetTreasureInfo(CardCategory::None, false, false, 0);
    }
  }
  blackBoard.SetValueInt(BTKey::KeepSpawnCount, total);
  blackBoard.SetValueInt(BTKey::TrapCount, traps);
  blackBoard.SetValueInt(BTKey::TreasureCount, treasures);
  blackBoard.SetValueInt(BTKey::CoreCount, cores);
  return Result::RUNNING;
}

// Counts firewalls per lane and element. Two Fire creatures and one Dark give a count of 3, fire 2
// and dark 1; a creature of another element adds to the count alone.
Result FortressCheckNode::Execute() {
  auto& board = blackBoard.mainGame->BattleField();
  int total = 0;
  const int lanes = std::min<int>(Const::MAX_BATTLEFIELD_LINE, static_cast<int>(board.BattleFieldLines.size()));
  for (int i = 0; i < lanes && i < static_cast<int>(blackBoard.LineDatas.size()); ++i) {
    int count = 0, fire = 0, earth = 0, water = 0, light = 0, dark = 0;
    for (const auto& creature : board.BattleFieldLines[i].Creatures) {
      if (!creature) continue;
      ++count;
      switch (creature->Card.firewallType) {
        case ElementType::Fire: ++fire; break;
        case ElementType::Earth: ++earth; break;
        case ElementType::Water: ++water; break;
        case ElementType::Light: ++light; break;
        case ElementType::Dark: ++dark; break;
        default: break;
      }
    }
    // The argument order is fire, water, earth, light, dark; all are plain ints, so the compiler
    // won't notice a swap.
    blackBoard.LineDatas[i].SetFirewallTypeCount(count, fire, water, earth, light, dark);
    total += count;
  }
  blackBoard.SetValueInt(BTKey::FortressSpawnCount, total);
  return Result::RUNNING;
}

Result AccessCheckNode::Execute() {
  auto& main = *blackBoard.mainGame;
  auto& board = main.BattleField();
  const int a = board.GetAccessIndex();
  const int runLine = board.GetRunLineIndex();
  const bool waiting = main.GetStateRun() == StateRun::WaitActiveFirewall;
  // Access index 3, for example, means creature index 1, the second on the lane. At 1 or below no
  // creature is being accessed and the stored creature index is negative, so users must check its
  // range.
  blackBoard.SetValueBool(BTKey::IsAccessCreature, a > 1);
  blackBoard.SetValueInt(BTKey::RunLineIndex, runLine);
  blackBoard.SetValueInt(BTKey::AccessCreatureIndex, a - 2);  // access index 2 is the first creature
  blackBoard.SetValueBool(BTKey::IsWaitingCreatureActive, waiting);
  const auto creatures = board.GetLineCreatures(runLine);
  if (a > 1 && a - 2 < static_cast<int>(creatures.size()) && creatures[a - 2]) {
    Debugb::Debug("[AI] Test Creature Index = " + std::to_string(a - 2));
    blackBoard.SetValueBool(BTKey::IsAccessCreatureActive, creatures[a - 2]->IsActive);
  } else {
    // With no creature at that position there is nothing to activate, so the fact reads as already
    // active.
    blackBoard.SetValueBool(BTKey::IsAccessCreatureActive, true);
  }
  return Result::RUNNING;
}

Result BattleCheckNode::Execute() {
  blackBoard.isBattle = blackBoard.mainGame->GetStateRun() == StateRun::BattleFirewall;
  if (blackBoard.isBattle)
    Debugb::Debug("[AI] BATTLE MODE");
  else
    blackBoard.isBreakCreature = false;
  return Result::RUNNING;
}
