/*
 * Carries out the Runner AI's decision outside a run. It picks a hand card that suits the wanted
 * action, works out the target lane, stage or slot, queues the command on the blackboard and tries
 * to execute it. A command already queued goes first, and starting a run needs no card. If no card
 * of the wanted kind fits, another playable one is used, so the handlers must cope with cards they
 * did not ask for.
 */
#include <algorithm>

#include "client/ai/action_nodes.h"
#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

Result RunnerNormalActionNode::Execute() {
  auto& p = blackBoard.PriorityData;
  // Finishes the queued command before choosing another card, so one decision is not played twice.
  if (blackBoard.IsReadyExecuteAction() && blackBoard.isNewCommand) {
    blackBoard.ExecuteWaitAction();
    return Result::RUNNING;
  }
  Debugb::Debug("[AI] Runner AI : Start Action");
  const auto card = GetMyUseCard(p.executeActionType == BTExecuteAction::RandomCard);
  // Comes before the null check because a run can start with an empty hand.
  if (p.executeActionType == BTExecuteAction::Run) return Run() ? Result::SUCCESS : Result::RUNNING;
  if (!card) {
    Debugb::Debug("[AI] Command WAITING. executeType = " + std::to_string(static_cast<int>(p.executeActionType)));
    return Result::RUNNING;
  }
  // The card's field type overrides the planned action here, since a slot event needs a slot as
  // its target whatever was planned.
  if (card->fieldType == FieldType::SlotEvent) {
    SlotEvent(*card);
    return Result::SUCCESS;
  }
  switch (p.executeActionType) {
    case BTExecuteAction::RunCard: RunCard(*card); break;
    case BTExecuteAction::Spell: Spell(*card); break;
    case BTExecuteAction::Item: Item(*card); break;
    default: break;
  }
  return Result::SUCCESS;
}

// Searches in steps: a card of the wanted kind, then any playable card, then null. A random pick
// uses the whole hand without the playable filter, so SlotEvent still has to handle a missing
// target.
std::shared_ptr<CardData> RunnerNormalActionNode::GetMyUseCard(bool isRandom) {
  auto& main = *blackBoard.mainGame;
  const auto hand = main.Runner().GetHandDeckCards();
  if (isRandom) {
    if (hand.empty()) return nullptr;
    Debugb::Debug("[AI] Random Use Card");
    return Pick(hand);
  }
  const auto& p = blackBoard.PriorityData;
  const auto& slots = main.RunnerSlot().SlotDatas;
  const bool full = static_cast<int>(slots.size()) >= Const::MAX_RUNNER_SLOT;
  // A slot event with nothing to go onto is no choice: picked, it would fail on every tick
  // while the hand, never played from, stays the same.
  std::vector<std::shared_ptr<CardData>> playable;
  for (const auto& card : hand)
    if (card && (card->fieldType != FieldType::SlotEvent || !SlotEventTargets(*card).empty())) playable.push_back(card);
  std::vector<std::shared_ptr<CardData>> collected;
  for (const auto& card : playable) {
    if (card->cardCategory != p.BestSlotType) continue;
    switch (p.BestSlotType) {
      case CardCategory::Element:
        // The exact element wins at once; other elements are only collected as a fallback.
        if (card->firewallType == p.BestElementType) return card;
        collected.push_back(card);
        break;
      case CardCategory::Food:
      case CardCategory::Tool:
        // With the slots full, only a card whose number is already equipped qualifies. With cards
        // 7 and 9 equipped, another 7 is collected and an 8 is not.
        if (full) {
          const bool equipped =
              std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s && s->Card.num == card->num; });
          if (equipped) {
            Debugb::Debug("[AI] RunnerSlot Full. But Can Duplicate Card. | Name = " + card->name);
            collected.push_back(card);
          } else {
            Debugb::Debug("[AI] RunnerSlot Full.");
          }
        } else {
          collected.push_back(card);
        }
        break;
      default: collected.push_back(card); break;
    }
  }
  if (!collected.empty()) return Pick(collected);
  if (playable.empty()) return nullptr;
  return Pick(playable);
}

// Starts a run on the chosen lane; false makes Execute report RUNNING.
bool RunnerNormalActionNode::Run() {
  auto& p = blackBoard.PriorityData;
  const int lane = p.RunBestLineIndex;
  if (!blackBoard.RunRunCore(lane)) return false;
  Debugb::Debug("[AI] TryAction Run. || Line = " + std::to_string(lane));
  if (lane < 0) {
    // Moves the stored lane to 0 so a later attempt starts from a valid index.
    p.RunBestLineIndex = 0;
    Debugb::Debug("[AI] ERR : RunLineIndex = " + std::to_string(lane));
    return false;
  }
  blackBoard.SetNextExecuteRun(lane);
  // The recalculation flag is cleared only once the run command has really gone out.
  if (blackBoard.ExecuteWaitAction()) p.RunReCalculate = false;
  return true;
}

// Lists the slots a slot event could go onto, judged by the card's first skill alone. A card
// without skills, an unknown skill or another skill type gives an empty list, which GetMyUseCard
// treats as unplayable.
std::vector<std::shared_ptr<DeviceSlotData>> RunnerNormalActionNode::SlotEventTargets(const CardData& card) const {
  auto& main = *blackBoard.mainGame;
  const SkillData* skill = card.skillIds.empty() ? nullptr : main.Charts().GetSkillData(card.skillIds.front());
  std::vector<std::shared_ptr<DeviceSlotData>> targets;
  if (!skill) return targets;
  auto& runnerSlot = main.RunnerSlot();
  if (skill->skillType == SkillType::ToolEvent || skill->skillType == SkillType::FoodEvent) {
    const CardCategory want = skill->skillType == SkillType::ToolEvent ? CardCategory::Tool : CardCategory::Food;
    for (const auto& s : runnerSlot.SlotDatas)
      if (s && s->Card.cardCategory == want) targets.push_back(s);
  } else if (skill->skillType == SkillType::ElementEvent) {
    // Element slots can exist without a card, so only filled ones count.
    for (const auto& s : runnerSlot.ElementSlotDatas)
      if (s && s->IsSetCard()) targets.push_back(s);
  }
  return targets;
}

void RunnerNormalActionNode::SlotEvent(const CardData& card) {
  const auto targets = SlotEventTargets(card);
  if (targets.empty()) {
    Debugb::Debug("[AI] TryAction SlotEvent. But Not Yet Equip SlotData");
    // Asks for new priorities, as repeating the same decision would find no target again.
    blackBoard.ReCalcPriority();
    return;
  }
  const auto& slot = Pick(targets);
  Debugb::Debug("[AI] TryAction SlotEvent. || name = " + card.name + " || Apply Name = " + slot->Card.name);
  blackBoard.SetNextExecuteRunnerSlot(card.num, slot->InstantId);
  blackBoard.ExecuteWaitAction();
}

void RunnerNormalActionNode::Item(const CardData& card) {
  Debugb::Debug("[AI] TryAction Item. || name = " + card.name);
  // The fallback pick can bring a run card here; it needs a lane, which this command does not
  // carry, so it is not played.
  if (card.cardCategory == CardCategory::Run) {
    Debugb::Debug("[AI] Can not Action. Because This is Run Card. Retry");
    return;
  }
  blackBoard.SetNextExceute(card, -1, -1, card.name);
  blackBoard.ExecuteWaitAction();
}

void RunnerNormalActionNode::Spell(const CardData& card) {
  auto& board = blackBoard.mainGame->BattleField();
  // Stays at -1 for spells that need no lane or stage.
  int lane = -1, stage = -1;
  if (card.fieldType == FieldType::DeActiveCreatureBuff) {
    const auto creatures = board.GetAllCreature();
    if (!creatures.empty()) {
      const auto& c = Pick(creatures);
      lane = c->LineIndex;
      stage = c->StageIndex;
    }
  } else if (card.fieldType == FieldType::LineBuff) {
    // Aims at the lane with the most firewalls, the lowest index on ties: 1, 3, 3 gives lane 1.
    // With no firewalls it stays at lane 0.
    lane = 0;
    int most = 0;
    for (int i = 0; i < Const::MAX_BATTLEFIELD_LINE; ++i) {
      const int count = board.CountFirewall(i);
      if (count > most) {
        most = count;
        lane = i;
      }
    }
  }
  Debugb::Debug("[AI] TryAction Spell. || name = " + card.name + " || LineIndex = " + std::to_string(lane) +
              " || StageIndex = " + std::to_string(stage));
  blackBoard.SetNextExceute(card, lane, stage, card.name);
  blackBoard.ExecuteWaitAction();
}

void RunnerNormalActionNode::RunCard(const CardData& card) {
  const int lane = blackBoard.PriorityData.RunBestLineIndex;
  Debugb::Debug("[AI] TryAction RunCard. || name = " + std::to_string(card.num) + " || Line = " + std::to_string(lane));
  // A run card needs a lane, so without one nothing is queued.
  if (lane < 0) {
    Debugb::Debug("[AI] ERR : RunLineIndex = " + std::to_string(lane));
    return;
  }
  blackBoard.SetNextExceute(card, lane, -1, card.name);
  blackBoard.ExecuteWaitAction();
}
