/*
 * Carries out the Demon's chosen action, both between runs and during one. Card plays and raises
 * are stored on the blackboard and tried at once through ExecuteWaitAction, while activations go
 * directly to the player actions. Between runs, a card play that is still waiting comes before any
 * new choice. The scores and best lanes in PriorityData must be set beforehand, since these nodes
 * only read them.
 */
#include <algorithm>

#include "client/ai/action_nodes.h"
#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/skylatch_main.h"

// Takes the first fitting creature in deck order and makes one attempt; without one, nothing is
// queued.
void ActionDemonNode::FortressSpawn() {
  const auto& p = blackBoard.PriorityData;
  // Only creatures are placed on a fortress lane: a server or event card of the same element
  // would be refused on every retry.
  for (const auto& card : blackBoard.AIData().battleDeck.deckCards) {
    if (!card || card->cardCategory != CardCategory::Creature || card->firewallType != p.BestElementType) continue;
    blackBoard.SetNextExceute(*card, p.BestSpawnFortressLineIndex, -1, card->name);
    blackBoard.ExecuteWaitAction();
    return;
  }
}

void ActionDemonNode::KeepSpawn() {
  const auto& p = blackBoard.PriorityData;
  std::vector<std::shared_ptr<CardData>> cards;
  for (const auto& card : blackBoard.AIData().battleDeck.deckCards)
    if (card && card->cardCategory == p.BestKeepSpawnType) cards.push_back(card);
  if (cards.empty()) {
    Debugb::Debug("[AI] Not Card! || CardType = " + std::to_string(static_cast<int>(p.BestKeepSpawnType)));
    return;
  }
  // The list is known to be non-empty here, which Pick needs because its fallback is index 0.
  const auto card = Pick(cards);
  blackBoard.SetNextExceute(*card, p.BestSpawnKeepLineIndex, -1, card->name);
  blackBoard.ExecuteWaitAction();
}

std::vector<std::shared_ptr<CreatureSlotData>> ActionDemonNode::GetKeepList(
    const std::vector<CardCategory>& categories) const {
  std::vector<std::shared_ptr<CreatureSlotData>> list;
  for (const auto& line : blackBoard.mainGame->BattleField().BattleFieldLines) {
    if (!line.Treasure) continue;
    if (std::find(categories.begin(), categories.end(), line.Treasure->Card.cardCategory) != categories.end())
      list.push_back(line.Treasure);
  }
  return list;
}

// Tries the keep on the preferred lane first, then random ones, until one leads to an action. If
// lane 2 is preferred but holds a ripe trap, that trap is skipped and a core on lane 0 can still
// be chosen.
void ActionDemonNode::TryRandomRaiseUp() {
  auto list = GetKeepList({CardCategory::Core, CardCategory::Trap});
  const int bestLane = blackBoard.PriorityData.BestCoreRaiseUp;
  while (!list.empty()) {
    std::shared_ptr<CreatureSlotData> target;
    if (bestLane >= 0) {
      auto it = std::find_if(list.begin(), list.end(), [bestLane](const auto& k) { return k->LineIndex == bestLane; });
      if (it != list.end()) target = *it;
    }
    if (!target) target = Pick(list);
    // Removing the target makes the loop end and stops the preferred lane from being found again.
    // The target is a copied pointer, so it stays valid after the erase.
    list.erase(std::find(list.begin(), list.end(), target));
    if (!target->CanComplete()) {
      // One attempt ends the search, whether or not the raise was accepted.
      RaiseUpTarget(target);
      return;
    }
    if (target->Card.cardCategory == CardCategory::Core) {
      CompletedTarget(target);
      return;
    }
    // A ripe trap is left for the Runner to spring.
  }
}

bool ActionDemonNode::RaiseUpTarget(const std::shared_ptr<CreatureSlotData>& target) {
  // A maximum of zero or less marks a keep that can't be raised, so nothing is queued.
  if (!target || target->RaiseAmountMax <= 0) return false;
  blackBoard.SetNextExecuteRaiseUp(target);
  return blackBoard.ExecuteWaitAction();
}

bool ActionDemonNode::CompletedTarget(const std::shared_ptr<CreatureSlotData>& target) {
  if (!target || !target->CanComplete()) return false;
  blackBoard.SetNextExecuteComplete(target);
  return blackBoard.ExecuteWaitAction();
}

void ActionDemonNode::TryRandomTreasureActive() {
  std::vector<std::shared_ptr<CreatureSlotData>> inactive;
  for (const auto& keep : GetKeepList({CardCategory::Treasure}))
    if (!keep->IsActive) inactive.push_back(keep);
  if (inactive.empty()) return;
  ActiveTarget(Pick(inactive));
}

// Calls the action directly without a pending record, so a refusal is simply reported and not
// retried.
bool ActionDemonNode::ActiveTarget(const std::shared_ptr<CreatureSlotData>& target) {
  Debugb::Debug("[AI] ActiveTarget = " + (target ? target->Card.name : std::string()));
  if (!target || target->IsActive) {
    Debugb::Debug("[AI] ActiveTarget = Fail");
    return false;
  }
  return blackBoard.Actions().ActiveObject(*target);
}

// SUCCESS means the tick went to a waiting action, even if it was refused again; RUNNING means a
// new choice was handled. Action types without a case here do nothing.
Result DemonNormalActionNode::Execute() {
  if (blackBoard.IsReadyExecuteAction()) {
    blackBoard.ExecuteWaitAction();
    return Result::SUCCESS;
  }
  switch (blackBoard.PriorityData.executeActionType) {
    case BTExecuteAction::FortressSpawn: FortressSpawn(); break;
    case BTExecuteAction::KeepSpawn: KeepSpawn(); break;
    case BTExecuteAction::RaiseUp: RandomRaiseUp(); break;
    case BTExecuteAction::CreatureActive: RandomCreatureActive(); break;
    default: break;
  }
  return Result::RUNNING;
}

void DemonNormalActionNode::RandomRaiseUp() {
  const auto& p = blackBoard.PriorityData;
  // A tie goes to activating a treasure: raising needs a strictly higher score.
  if (p.Active < p.RaiseUp)
    TryRandomRaiseUp();
  else
    TryRandomTreasureActive();
}

void DemonNormalActionNode::RandomCreatureActive() {
  const auto creatures = blackBoard.mainGame->BattleField().GetAllCreature();
  if (creatures.empty()) return;
  // The pick may be an already active creature; ActiveTarget then refuses and this tick activates
  // nothing.
  ActiveTarget(Pick(creatures));
}

// Handles only the two reactions used during a run and doesn't look at IsReadyExecuteAction, so a
// waiting card play is not retried from here.
Result RunActionNode::Execute() {
  switch (blackBoard.PriorityData.executeActionType) {
    case BTExecuteAction::CreatureActive:
      Debugb::Debug("[AI] TryAction : Access Creature Active");
      AccessCreatureActive();
      break;
    case BTExecuteAction::RaiseUp:
      Debugb::Debug("[AI] TryAction : Random RaiseUp");
      TryRandomRaiseUp();
      break;
    default: Debugb::Debug("[AI] TryAction : NOTHING. Because Not Enough (AP) or (MP)"); break;
  }
  return Result::SUCCESS;
}

void RunActionNode::AccessCreatureActive() {
  // Both values come from AccessCheckNode, which must have run first: absent keys read as 0 and
  // would point at the first creature of lane 0.
  const int lane = blackBoard.GetValueInt(BTKey::RunLineIndex);
  const int index = blackBoard.GetValueInt(BTKey::AccessCreatureIndex);
  const auto creatures = blackBoard.mainGame->BattleField().GetLineCreatures(lane);
  // The index is negative until the run reaches a creature.
  if (index >= 0 && index < static_cast<int>(creatures.size())) ActiveTarget(creatures[index]);
}
