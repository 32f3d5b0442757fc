/*
 * Scores the Demon's options outside a run and leaves one decision in the blackboard's
 * PriorityData; nothing is played here. A pass clears the old scores, copies the blackboard counts
 * into members, then lets the scoring steps raise priorities and choose lanes, element and keep
 * kind. The last step sorts the four totals and applies gambles, so it must follow the scoring.
 * The count of raise-ups in a row lives on the blackboard and survives the reset, which lets one
 * pass influence the next.
 */
#include "client/ai/demon_priority_node.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

namespace {
// The scoring draws 0 Fire, 1 Water, 2 Earth; ElementType numbers them differently.
constexpr ElementType kDrawElement[3] = {ElementType::Fire, ElementType::Water, ElementType::Earth};
// Maps a draw of 0 to 2 to a keep kind, used when the first choice has reached its limit.
constexpr CardCategory kDrawKeep[3] = {CardCategory::Core, CardCategory::Trap, CardCategory::Treasure};
}  // namespace

Result DemonNormalSafePriorityCheckNode::Execute() {
  // A decision still waiting to be executed must not be overwritten, so nothing is reset or scored
  // until it is gone.
  if (blackBoard.IsReadyExecuteAction()) return Result::RUNNING;
  Resetpriority();
  Caching();
  CalcFortressPriority();
  CalcKeepPriority();
  CalcKeepActive();
  CalcFortressActive();
  CalcFortressSpawnDetailPriority();
  CalcKeepSpawnPriority();
  CalcExecutionPriority();
  return Result::SUCCESS;
}

// Scores build up by increments, so they must be cleared before each pass or the last tick's
// raises would count again.
void DemonNormalSafePriorityCheckNode::Resetpriority() {
  blackBoard.PriorityData.ReSetPriority();
  treasureTotalCount = coreCount = trapCount = treasureCount = 0;
  creatureTotalCount = lineCreatureExistCount = 0;
  coreAllInLineIndex = -1;
  priority.clear();
  raiseUp = creatureActive = 0;
}

// Takes the counts once so that the steps of a pass work from the same numbers. Must run after
// Resetpriority, which zeroes these members.
void DemonNormalSafePriorityCheckNode::Caching() {
  creatureTotalCount = blackBoard.GetValueInt(BTKey::FortressSpawnCount);
  // Counts lanes holding at least one creature, not creatures: lanes with 2, 0 and 1 give 2.
  lineCreatureExistCount = static_cast<int>(std::count_if(blackBoard.LineDatas.begin(), blackBoard.LineDatas.end(),
                                                          [](const BTLineData& l) { return l.CreatureCount > 0; }));
  treasureTotalCount = blackBoard.GetValueInt(BTKey::KeepSpawnCount);
  coreCount = blackBoard.GetValueInt(BTKey::CoreCount);
  trapCount = blackBoard.GetValueInt(BTKey::TrapCount);
  treasureCount = blackBoard.GetValueInt(BTKey::TreasureCount);
}

// Raises the creature placement score by how thin the defence is. At the board-wide cap it returns
// before any raise and clears CanFortressSpawn, which the final step checks before switching to a
// placement.
void DemonNormalSafePriorityCheckNode::CalcFortressPriority() {
  auto& p = blackBoard.PriorityData;
  if (creatureTotalCount >= Const::MAX_FIREWALL * Lanes()) {
    p.CanFortressSpawn = false;
    return;
  }
  blackBoard.CreatureSpawnPriorityUp(1);
  // True while at least one lane has no creature; this is the largest raise here, so open lanes
  // dominate the score.
  if (lineCreatureExistCount <= Lanes() - 1) blackBoard.CreatureSpawnPriorityUp(10);
  if (creatureTotalCount < treasureTotalCount) blackBoard.CreatureSpawnPriorityUp(1);
  if (treasureTotalCount >= Lanes()) blackBoard.CreatureSpawnPriorityUp(1);
  // One unguarded keep that is not a trap is enough. The loop stops at the first, so two such
  // lanes still give a single raise of 5.
  for (const auto& line : blackBoard.LineDatas) {
    if (line.isTreasureSpawn && line.TreasureType != CardCategory::Trap && line.CreatureCount == 0) {
      blackBoard.CreatureSpawnPriorityUp(5);
      break;
    }
  }
  // After enough raise-ups in a row both placement scores get this push, so the AI does not go on
  // raising up for ever.
  if (blackBoard.raiseUpCount >= blackBoard.raiseUpCountOver) blackBoard.CreatureSpawnPriorityUp(4);
}

// Raises the keep placement score, unless there are already as many keeps as lanes; then
// CanKeepSpawn is cleared and no raise is made.
void DemonNormalSafePriorityCheckNode::CalcKeepPriority() {
  auto& p = blackBoard.PriorityData;
  if (treasureTotalCount >= Lanes()) {
    p.CanKeepSpawn = false;
    return;
  }
  blackBoard.TreasureSpawnPriorityUp(1);
  if (treasureTotalCount == 0) blackBoard.TreasureSpawnPriorityUp(5);
  // Favours a keep when creatures outnumber keeps by about three to one. One keep and three
  // creatures give 0.33 and pass; one keep and two creatures give 0.5 and do not. The check for
  // zero creatures guards the division.
  if (creatureTotalCount > 0 &&
      static_cast<float>(treasureTotalCount) / static_cast<float>(creatureTotalCount) <= 0.35f)
    blackBoard.TreasureSpawnPriorityUp(4);
  if (blackBoard.raiseUpCount >= blackBoard.raiseUpCountOver) blackBoard.TreasureSpawnPriorityUp(4);
  if (coreCount + trapCount == 1) blackBoard.TreasureSpawnPriorityUp(1);
}

// Scores work on keeps already placed. RaiseUp and Active are separate here but are added together
// in CalcExecutionPriority.
void DemonNormalSafePriorityCheckNode::CalcKeepActive() {
  auto& p = blackBoard.PriorityData;
  if (treasureTotalCount == 0) return;
  if (treasureTotalCount >= Lanes()) blackBoard.RaiseUpPriorityUp(1);
  for (int i = 0; i < Lanes(); ++i) {
    const auto& line = blackBoard.LineDatas[i];
    // Lanes without a keep, or with one already active, have nothing left to raise up or activate.
    if (!line.isTreasureSpawn || line.isTreasureActive) continue;
    if (line.TreasureType == CardCategory::Core) {
      // A core with four or more raise-ups gets a raise of 100, far above the other raises in this
      // node, and its lane is recorded for the action.
      if (line.raiseUpCount >= 4) {
        coreAllInLineIndex = i;
        p.BestCoreRaiseUp = i;
        blackBoard.RaiseUpPriorityUp(100);
      } else {
        blackBoard.RaiseUpPriorityUp(2);
      }
    } else if (line.TreasureType == CardCategory::Trap) {
      blackBoard.RaiseUpPriorityUp(1);
    } else if (line.TreasureType == CardCategory::Treasure) {
      blackBoard.ActivePriorityUp(15);
      break;
    }
  }
}

void DemonNormalSafePriorityCheckNode::CalcFortressActive() {
  if (blackBoard.AIData().credit >= blackBoard.overMana) blackBoard.CreatureActivePriorityUp(1);
}

// Draws a random lane. The clamp keeps the result a valid index even if the draw returns its upper
// bound; it needs at least one lane.
int DemonNormalSafePriorityCheckNode::PickLane() {
  return std::clamp(blackBoard.Random().RandomPick(0, Lanes()), 0, Lanes() - 1);
}

// Chooses where a creature would go and which element it should have. Empty lanes come first,
// picked at random; once every lane is covered, the weakest lane is used unless a gamble moves the
// choice to a lane with a keep.
void DemonNormalSafePriorityCheckNode::CalcFortressSpawnDetailPriority() {
  auto& p = blackBoard.PriorityData;
  const ElementType start = blackBoard.cheapCreatureCard ? blackBoard.cheapCreatureCard->firewallType : ElementType::None;
  std::vector<int> empty;
  int fewest = 0;
  for (int i = 0; i < Lanes(); ++i) {
    const int count = blackBoard.LineDatas[i].CreatureCount;
    if (count == 0) empty.push_back(i);
    // Ties go to the higher index: counts of 2, 1, 1 give lane 2. The result matters only when no
    // lane is empty.
    if (count <= blackBoard.LineDatas[fewest].CreatureCount) fewest = i;
  }
  int lane = fewest;
  if (!empty.empty())
    lane = empty[std::clamp(blackBoard.Random().RandomPick(0, static_cast<int>(empty.size())), 0,
                            static_cast<int>(empty.size()) - 1)];
  // Entered only when every lane has a creature, so the lane at this point is the one with the
  // fewest.
  if (lineCreatureExistCount > Lanes() - 1) {
    int cover = -1;
    for (int i = 0; i < Lanes(); ++i) {
      const auto& line = blackBoard.LineDatas[i];
      // Lanes with three or more creatures, or with a trap, are passed over as candidates for
      // extra cover.
      if (line.CreatureCount > 2 || line.TreasureType == CardCategory::Trap) continue;
      if (cover < 0 || line.CreatureCount <= blackBoard.LineDatas[cover].CreatureCount) cover = i;
    }
    // Every lane was passed over, so lane 0 stands in. This is the only way the trap chance below
    // can apply.
    if (cover < 0) cover = 0;
    const auto& coverLine = blackBoard.LineDatas[cover];
    int chance = 0;
    if (coverLine.isTreasureSpawn) {
      if (coverLine.TreasureType == CardCategory::Treasure) chance = 90;
      if (coverLine.TreasureType == CardCategory::Core) chance = 75;
      if (coverLine.TreasureType == CardCategory::Trap) chance = 20;
    }
    // Without a keep the chance stays 0 and no gamble is drawn; a lost gamble leaves the lane with
    // the fewest creatures.
    if (chance > 0 && blackBoard.Random().GambleResult(chance)) lane = cover;
  }
  ElementType element = start;
  // The first creature in a lane keeps the cheap card's element. A lane that already has one gets
  // a different element, redrawn until it differs from that start.
  if (blackBoard.LineDatas[lane].CreatureCount > 0) {
    // Bounded: a scripted or broken source must not hang the tick.
    for (int tries = 0; tries < 64; ++tries) {
      element = kDrawElement[std::clamp(blackBoard.Random().RandomPick(0, 3), 0, 2)];
      if (element != start) break;
    }
  }
  p.BestSpawnFortressLineIndex = lane;
  p.BestElementType = element;
}

// Chooses the kind of the next keep, then its lane. The first keep is a Treasure; later ones are a
// Core or a Trap, with a small chance of another Treasure while that kind is below its limit.
void DemonNormalSafePriorityCheckNode::CalcKeepSpawnPriority() {
  auto& p = blackBoard.PriorityData;
  auto& rnd = blackBoard.Random();
  CardCategory kind = CardCategory::Treasure;
  if (treasureTotalCount > 0) {
    kind = rnd.RandomPick(0, 2) == 0 ? CardCategory::Core : CardCategory::Trap;
    if (rnd.GambleResult(5) && treasureCount < Const::MAX_KEEP_SAME_TYPE_SPAWN_COUNT) kind = CardCategory::Treasure;
  }
  auto placed = [&](CardCategory k) {
    return k == CardCategory::Core ? coreCount : k == CardCategory::Trap ? trapCount : treasureCount;
  };
  // With every kind at its limit no redraw could succeed, so the loop below is skipped and the
  // kind stays as drawn.
  const bool allFull = placed(CardCategory::Core) >= Const::MAX_KEEP_SAME_TYPE_SPAWN_COUNT &&
                       placed(CardCategory::Trap) >= Const::MAX_KEEP_SAME_TYPE_SPAWN_COUNT &&
                       placed(CardCategory::Treasure) >= Const::MAX_KEEP_SAME_TYPE_SPAWN_COUNT;
  // Redraws while the chosen kind is at its limit, bounded at 64 tries so a stuck random source
  // cannot hang the tick.
  for (int tries = 0; !allFull && placed(kind) >= Const::MAX_KEEP_SAME_TYPE_SPAWN_COUNT && tries < 64; ++tries)
    kind = kDrawKeep[std::clamp(rnd.RandomPick(0, 3), 0, 2)];
  // Strict comparisons keep the lowest index on ties: counts of 2, 0, 2 give best 0 and worst 1.
  int best = 0, worst = 0;
  for (int i = 0; i < Lanes(); ++i) {
    if (blackBoard.LineDatas[i].CreatureCount > blackBoard.LineDatas[best].CreatureCount) best = i;
    if (blackBoard.LineDatas[i].CreatureCount < blackBoard.LineDatas[worst].CreatureCount) worst = i;
  }
  // Treasures and cores favour the best guarded lane and traps the least guarded one. A lost
  // gamble draws a random lane instead, which may turn out to be the same one.
  if (kind == CardCategory::Treasure) {
    if (!rnd.GambleResult(90)) best = PickLane();
  } else if (kind == CardCategory::Core) {
    if (!rnd.GambleResult(70)) best = PickLane();
  } else {
    if (!rnd.GambleResult(70)) worst = PickLane();
  }
  auto& board = mainGame->BattleField();
  // Asks the board model itself rather than the blackboard's lane data; a lane the board does not
  // return counts as having no keep.
  auto hasKeep = [&](int lane) {
    const FieldLineData* line = board.GetLine(lane);
    return line && line->Treasure;
  };
  if (hasKeep(best)) {
    Debugb::Debug("[AI] Keep Line " + std::to_string(best) + ". Already Object Exists.");
    // The wanted lane is taken, so a random lane without a keep replaces it. If there is none,
    // best ends as lane 0.
    std::vector<int> free;
    for (int i = 0; i < Lanes(); ++i)
      if (!hasKeep(i)) free.push_back(i);
    best = 0;
    while (!free.empty()) {
      const int at = std::clamp(rnd.RandomPick(0, static_cast<int>(free.size())), 0, static_cast<int>(free.size()) - 1);
      const int lane = free[at];
      free.erase(free.begin() + at);
      if (!hasKeep(lane)) {
        best = lane;
        break;
      }
    }
  }
  p.BestKeepSpawnType = kind;
  p.BestSpawnKeepLineIndex = kind == CardCategory::Trap ? worst : best;
}

// Breaks a tie with two even gambles: half the time RaiseUp, otherwise KeepSpawn or FortressSpawn
// at a quarter each.
BTExecuteAction DemonNormalSafePriorityCheckNode::TieRule() {
  BTExecuteAction next = BTExecuteAction::RaiseUp;
  if (blackBoard.Random().GambleResult(50)) {
    next = BTExecuteAction::KeepSpawn;
    if (blackBoard.Random().GambleResult(50)) next = BTExecuteAction::FortressSpawn;
  }
  return next;
}

// Turns the scores into one action. The highest total leads, but gambles can divert it so the AI
// is not fully predictable.
void DemonNormalSafePriorityCheckNode::CalcExecutionPriority() {
  auto& p = blackBoard.PriorityData;
  auto& rnd = blackBoard.Random();
  raiseUp = p.RaiseUp + p.Active;
  creatureActive = p.CreatureActive;
  priority = {{p.KeepSpawn, BTExecuteAction::KeepSpawn},
              {p.FortressSpawn, BTExecuteAction::FortressSpawn},
              {creatureActive, BTExecuteAction::CreatureActive},
              {raiseUp, BTExecuteAction::RaiseUp}};
  // A stable sort keeps the listed order for equal scores, so at 5 each KeepSpawn comes before
  // RaiseUp.
  std::stable_sort(priority.begin(), priority.end(),
                   [](const DemonPriorityData& a, const DemonPriorityData& b) { return a.priority > b.priority; });
  const auto& first = priority[0];
  const auto& second = priority[1];
  BTExecuteAction next = BTExecuteAction::None;
  Debugb::Debug("[AI] FirstPriorityData = " + std::to_string(static_cast<int>(first.category)));
  const bool tie = (second.category == BTExecuteAction::KeepSpawn || second.category == BTExecuteAction::FortressSpawn) &&
                   second.priority == first.priority;
  switch (first.category) {
    case BTExecuteAction::FortressSpawn:
      if (tie) {
        next = TieRule();
      } else {
        next = BTExecuteAction::FortressSpawn;
        // With every lane covered, a creature is less urgent, so a keep sometimes takes its place
        // if one can still be placed.
        if (lineCreatureExistCount > Lanes() - 1 && rnd.GambleResult(20) && p.CanKeepSpawn)
          next = BTExecuteAction::KeepSpawn;
      }
      break;
    case BTExecuteAction::KeepSpawn:
      if (tie) {
        next = TieRule();
      } else {
        next = BTExecuteAction::KeepSpawn;
        if (rnd.GambleResult(10) && p.CanFortressSpawn) next = BTExecuteAction::FortressSpawn;
      }
      break;
    case BTExecuteAction::RaiseUp:
      next = BTExecuteAction::RaiseUp;
      // Only a weak total can be diverted. The keep check comes second and overrides the creature
      // choice; if neither can be placed, RaiseUp stands.
      if (raiseUp <= 4 && rnd.GambleResult(20)) {
        if (p.CanFortressSpawn) next = BTExecuteAction::FortressSpawn;
        if (rnd.GambleResult(75) && p.CanKeepSpawn) next = BTExecuteAction::KeepSpawn;
      }
      break;
    case BTExecuteAction::CreatureActive:
      // Activating a creature is rarely worth it outside a run, so a lost gamble means doing
      // nothing this time.
      next = rnd.GambleResult(10) ? BTExecuteAction::CreatureActive : BTExecuteAction::None;
      break;
    default: break;
  }
  // Counts raise-ups in a row for the placement scores of the next pass; any other outcome, None
  // included, restarts it at 0.
  blackBoard.raiseUpCount = next == BTExecuteAction::RaiseUp ? blackBoard.raiseUpCount + 1 : 0;
  std::string line = "[AI] Check Priority. ";
  for (const auto& e : priority)
    line += " || " + std::to_string(static_cast<int>(e.category)) + " = " + std::to_string(e.priority);
  Debugb::Debug(line);
  Debugb::Debug("[AI] Action Ready = " + std::to_string(static_cast<int>(next)));
  p.executeActionType = next;
}
