/*
 * Turns the Runner's hand, equipped slots and lane data into one chosen action, written to the
 * blackboard's PriorityData. Execute waits for its gates, clears the last pass, then runs the Calc
 * steps in a fixed order, because later steps read flags, counts and itemPriority that earlier
 * ones leave in members. CalcPriority sorts five scores and passes the winner to an ExecuteAction
 * method, which records the kind of action and plays nothing itself.
 */
#include "client/ai/runner_priority_node.h"

#include <algorithm>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

namespace {
const char* ActionName(BTExecuteAction a) {
  switch (a) {
    case BTExecuteAction::Item: return "Item";
    case BTExecuteAction::Spell: return "Spell";
    case BTExecuteAction::Run: return "Run";
    case BTExecuteAction::RunCard: return "RunCard";
    case BTExecuteAction::RandomCard: return "RandomCard";
    default: return "None";
  }
}
}  // namespace

int RunnerNormalSafePriorityCheckNode::Credit() const { return blackBoard.AIData().credit; }

bool RunnerNormalSafePriorityCheckNode::SlotsFull() const {
  return static_cast<int>(mainGame->RunnerSlot().SlotDatas.size()) >= Const::MAX_RUNNER_SLOT;
}

// Compares the exact category, so a potion or run card does not count as Spell here; CalcPriority
// has its own test for those. Null entries are skipped.
bool RunnerNormalSafePriorityCheckNode::HandHas(CardCategory category) const {
  return std::any_of(handCards.begin(), handCards.end(),
                     [category](const auto& c) { return c && c->cardCategory == category; });
}

// One lane at 5 or more is enough, whatever it holds. Execute then skips both gates, so it scores
// again on each call while that count stands.
bool RunnerNormalSafePriorityCheckNode::EmergencyRun() const {
  return std::any_of(blackBoard.LineDatas.begin(), blackBoard.LineDatas.end(),
                     [](const BTLineData& l) { return l.raiseUpCount >= 5; });
}

Result RunnerNormalSafePriorityCheckNode::Execute() {
  if (!EmergencyRun()) {
    // Leaves a ready action alone: another pass would reset PriorityData and could choose
    // something else.
    if (blackBoard.IsReadyExecuteAction()) return Result::RUNNING;
    // From a delay of 0, two calls only count up (0 to 1, 1 to 2) and the third one scores. This
    // node never lowers delay itself.
    if (blackBoard.delay <= 1) {
      ++blackBoard.delay;
      return Result::RUNNING;
    }
  }
  Debugb::Debug("[AI] Runner AI : Start Priority Calculate");
  // The reset must come first and CalcPriority last. CalcRunnerSlot has to run before
  // CalcElementSlot, which carries on from the itemPriority it leaves.
  Resetpriority();
  CalcCard();
  CalcLineSituation();
  CalcOverCard();
  CalcRunnerSlot();
  CalcElementSlot();
  CalcRun();
  CalcPriority();
  return Result::RUNNING;
}

// The Calc steps count with ++ and fill lists with push_back, so without this reset a pass would
// add to the counts and lanes of the one before.
void RunnerNormalSafePriorityCheckNode::Resetpriority() {
  blackBoard.PriorityData.ReSetPriority();
  hasFoodCard = hasToolCard = hasRunCard = hasPotionCard = hasSpellCard = hasElementCard = false;
  hasWaterElement = hasEarthElement = hasFireElement = false;
  isEquipElement = isEquipFire = isEquipWater = isEquipEarth = isEquipFood = isEquipTool = false;
  itemPriority = runPriority = spellPriority = 0;
  curItemCardCount = curRunCardCount = curElementCardCount = curSpellCardCount = 0;
  runBestLineIndex = -1;
  emptyBothLine.clear();
  emptyKeepLine.clear();
  emptyFortressLine.clear();
  raiseUpLine.clear();
  treasureLine.clear();
  priority.clear();
  handCards.clear();
}

// Gives Tool, Food and Run one point per card held. Element and spell cards are only flagged and
// counted here; their scores come from later steps.
void RunnerNormalSafePriorityCheckNode::CalcCard() {
  auto& p = blackBoard.PriorityData;
  handCards = mainGame->Runner().GetHandDeckCards();
  for (const auto& card : handCards) {
    if (!card) continue;
    switch (card->cardCategory) {
      case CardCategory::Element:
        hasElementCard = true;
        ++curElementCardCount;
        if (card->firewallType == ElementType::Water) hasWaterElement = true;
        if (card->firewallType == ElementType::Earth) hasEarthElement = true;
        if (card->firewallType == ElementType::Fire) hasFireElement = true;
        break;
      case CardCategory::Tool:
        ++p.Tool;
        hasToolCard = true;
        ++curItemCardCount;
        break;
      case CardCategory::Potion:
        hasPotionCard = hasSpellCard = true;
        ++curSpellCardCount;
        break;
      // A run card counts twice, once for Run and once as a spell. Two run cards, a potion and a
      // spell make curSpellCardCount 4, enough for the top score in CalcOverCard.
      case CardCategory::Run:
        ++p.Run;
        hasRunCard = hasSpellCard = true;
        ++curSpellCardCount;
        ++curRunCardCount;
        break;
      case CardCategory::Spell:
        hasSpellCard = true;
        ++curSpellCardCount;
        break;
      case CardCategory::Food:
        ++p.Food;
        hasFoodCard = true;
        ++curItemCardCount;
        break;
      default: break;
    }
  }
  auto& slots = mainGame->RunnerSlot();
  for (const auto& slot : slots.SlotDatas) {
    if (!slot) continue;
    if (slot->Card.cardCategory == CardCategory::Food) isEquipFood = true;
    if (slot->Card.cardCategory == CardCategory::Tool) isEquipTool = true;
  }
  for (const auto& slot : slots.ElementSlotDatas) {
    // An element slot can exist with no card set, so a non-null slot alone does not mean an
    // element is equipped.
    if (!slot || !slot->IsSetCard()) continue;
    isEquipElement = true;
    if (slot->Card.firewallType == ElementType::Water) isEquipWater = true;
    if (slot->Card.firewallType == ElementType::Earth) isEquipEarth = true;
    if (slot->Card.firewallType == ElementType::Fire) isEquipFire = true;
  }
}

// The lists overlap: a lane with no treasure and no creatures goes into emptyKeepLine,
// emptyFortressLine and emptyBothLine. Indexes are pushed in rising order.
void RunnerNormalSafePriorityCheckNode::CalcLineSituation() {
  for (int i = 0; i < static_cast<int>(blackBoard.LineDatas.size()); ++i) {
    const auto& line = blackBoard.LineDatas[i];
    if (line.isTreasureSpawn) {
      if (line.TreasureType == CardCategory::Core)
        raiseUpLine.push_back(i);
      else if (line.TreasureType == CardCategory::Trap) {
        // Until it is checked, a trap lane sits in the same list as core lanes, so CalcRun treats
        // both alike. Once checked, it can only appear in emptyFortressLine, and with creatures on
        // it in no list at all.
        if (!line.AITrapCheck) raiseUpLine.push_back(i);
      } else {
        treasureLine.push_back(i);
      }
    } else {
      emptyKeepLine.push_back(i);
    }
    if (line.CreatureCount == 0) emptyFortressLine.push_back(i);
    if (!line.isTreasureSpawn && line.CreatureCount == 0) emptyBothLine.push_back(i);
  }
}

void RunnerNormalSafePriorityCheckNode::CalcOverCard() {
  auto& p = blackBoard.PriorityData;
  if (curSpellCardCount > 3) {
    // Assigned, not added, so the score is exactly 1000 however many spells above three are held.
    p.Spell = 1000;
    Debugb::Debug("[AI] Priority Spell+++++ || Spell Cards Have Four.");
  } else if (curSpellCardCount == 3) {
    p.Spell += 2;
    Debugb::Debug("[AI] Priority Spell++ || Spell Cards Have Three.");
  }
}

void RunnerNormalSafePriorityCheckNode::CalcRunnerSlot() {
  auto& p = blackBoard.PriorityData;
  if (hasToolCard) {
    if (isEquipTool) {
      // With a tool already equipped, credit decides: 14 adds 4 and 15 adds 8, below and above the
      // 7 given when none is equipped.
      itemPriority = Credit() < 15 ? 4 : 8;
      p.Tool += itemPriority;
      Debugb::Debug("[AI] Priority Slot+ || Tool");
    } else {
      itemPriority = 7;
      p.Tool += 7;
      Debugb::Debug("[AI] Priority Slot++++ || Not Equip Tool + Have Card");
    }
    // The first category to claim this bonus clears runCount, so the same test for Food below, and
    // then for Element, sees 0 in this pass. Tool goes before Food, and Food before Element.
    if (p.runCount > 2) {
      p.runCount = 0;
      itemPriority = 20;
      p.Tool += 20;
      Debugb::Debug("[AI] Priority Slot++ || Tool. Many Run.");
    }
  }
  if (hasFoodCard) {
    if (isEquipFood) {
      itemPriority = Credit() < 15 ? 4 : 8;
      p.Food += itemPriority;
    } else {
      itemPriority = 10;
      p.Food += 10;
    }
    if (p.runCount > 2) {
      p.runCount = 0;
      itemPriority = 20;
      p.Food += 20;
    }
  }
  // Applies even when the hand holds neither kind. CalcRun adds 2 to Run on the same condition, so
  // a full strip moves the balance by 4 towards running.
  if (SlotsFull()) {
    itemPriority = 2;
    p.Food -= 2;
    p.Tool -= 2;
    Debugb::Debug("[AI] Priority Slot-- || Full RunnerSlot");
  }
}

void RunnerNormalSafePriorityCheckNode::CalcElementSlot() {
  auto& p = blackBoard.PriorityData;
  if (hasElementCard) {
    // Each later test overwrites the type, so Fire wins over Water and Water over Earth. Holding
    // Earth and Water with neither equipped gives Water at 6.
    if (hasEarthElement && !isEquipEarth) {
      itemPriority = 6;
      p.BestElementType = ElementType::Earth;
    }
    if (hasWaterElement && !isEquipWater) {
      itemPriority = 6;
      p.BestElementType = ElementType::Water;
    }
    if (hasFireElement && !isEquipFire) {
      itemPriority = 6;
      p.BestElementType = ElementType::Fire;
    }
    // Still 0 only when CalcRunnerSlot set nothing and no held element is missing from the slots.
    // Such a spare element scores 2 with credit 9 and 5 with credit 10.
    if (itemPriority <= 0) {
      itemPriority = Credit() < 10 ? 2 : 5;
      p.BestElementType = ElementType::None;
      Debugb::Debug("[AI] Priority Element+ || None");
    }
    // Replaces whatever was worked out above: the first element is worth 7 whatever its type, and
    // only the run bonus of 20 goes higher.
    if (!isEquipElement) itemPriority = 7;
    if (p.runCount > 2) {
      p.runCount = 0;
      itemPriority = 20;
      Debugb::Debug("[AI] Priority Element++ || Many Run.");
    }
  }
  p.Element = itemPriority;
}

void RunnerNormalSafePriorityCheckNode::CalcRun() {
  auto& p = blackBoard.PriorityData;
  // Replaces the points for held run cards, so it must stand before the bonuses: two run cards
  // with the flag set leave 100, not 102.
  if (p.RunReCalculate) p.Run = 100;
  bool decided = false;
  for (int lane : raiseUpLine) {
    // Not const, because the trap check is written back to the blackboard, where CalcLineSituation
    // and the test below read it.
    auto& line = blackBoard.LineDatas[lane];
    if (line.raiseUpCount >= 5 && blackBoard.RunRunCore(lane)) {
      p.Run += 1000;
      p.RunBestLineIndex = lane;
      Debugb::Debug("[AI] Priority Run+++++ || CoreRun || RunBestLine = " + std::to_string(lane));
      decided = true;
      break;
    }
    if ((line.raiseUpCount == 3 || line.raiseUpCount == 4) && !line.AITrapCheck && blackBoard.RunRunCore(lane)) {
      // One outcome marks the lane as checked and adds nothing to Run; the other adds 100 and
      // names the lane. The mark also stops this roll from repeating while it is set.
      if (blackBoard.Random().GambleResult(50)) {
        line.AITrapCheck = true;
        Debugb::Debug("[AI] Trap Check || Gamble || line = " + std::to_string(lane));
      } else {
        p.Run += 100;
        p.RunBestLineIndex = lane;
        Debugb::Debug("[AI] Priority Run+++++ || GambleCoreRun || RunBestLine = " + std::to_string(lane));
      }
      decided = true;
      break;
    }
  }
  // A lane that was only marked ends the step too, so that pass gets no fallback lane and none of
  // the smaller bonuses.
  if (decided) return;
  const std::pair<const std::vector<int>*, const char*> lists[] = {{&emptyBothLine, "emptyBothLine"},
                                                                   {&emptyKeepLine, "emptyKeepLine"},
                                                                   {&emptyFortressLine, "emptyFortressLine"},
                                                                   {&raiseUpLine, "raiseUpLine"},
                                                                   {&treasureLine, "treasureLine"}};
  // The order is the preference: only the first list that has a lane is used, so a lane free of
  // both treasure and creatures comes before the rest.
  for (const auto& [list, name] : lists) {
    if (list->empty()) continue;
    const int pick = blackBoard.Random().RandomPick(0, static_cast<int>(list->size()));
    // Keeps the index inside the list if the roll returns its upper bound: with three lanes, 3
    // becomes 2. Empty lists must be skipped first, as the upper limit would be -1.
    runBestLineIndex = (*list)[std::clamp(pick, 0, static_cast<int>(list->size()) - 1)];
    runPriority = 2;
    Debugb::Debug(std::string("[AI] Priority Run++ || ") + name + " || RunBestLine = " + std::to_string(runBestLineIndex));
    break;
  }
  if (runBestLineIndex >= 0) {
    p.Run += runPriority;
    p.RunBestLineIndex = runBestLineIndex;
  }
  if (SlotsFull()) {
    runPriority = 2;
    p.Run += 2;
    Debugb::Debug("[AI] Priority Run++ || Full RunnerSlot");
  }
  if (blackBoard.AIData().actionPoint >= mainGame->Charts().ConfigNumber("AP_RUNNER_MAX")) {
    runPriority = 4;
    p.Run += 4;
    Debugb::Debug("[AI] Priority Run++ || Full SP");
  }
  if (p.useCardCount >= 9) {
    // Set back to 6, not 0, so the next bonus needs the count to rise by three instead of nine.
    p.useCardCount = 6;
    runPriority = 15;
    p.Run += 15;
    Debugb::Debug("[AI] Priority Run++ || Many Use Card.");
  }
}

void RunnerNormalSafePriorityCheckNode::CalcPriority() {
  auto& p = blackBoard.PriorityData;
  priority = {{p.Run, CardCategory::Run},
              {p.Spell, CardCategory::Spell},
              {p.Food, CardCategory::Food},
              {p.Tool, CardCategory::Tool},
              {p.Element, CardCategory::Element}};
  // Equal scores keep the order listed above, so Run comes first in any tie it shares.
  // ExecuteActionRun relies on this to find the rival in second place.
  std::stable_sort(priority.begin(), priority.end(),
                   [](const RunnerPriorityData& a, const RunnerPriorityData& b) { return a.priority > b.priority; });
  p.BestSlotType = priority[0].category;
  std::string line = "[AI] Priority Result";
  for (const auto& e : priority)
    line += " || " + std::to_string(static_cast<int>(e.category)) + " = " + std::to_string(e.priority);
  Debugb::Debug(line + " || BestSlotType = " + std::to_string(static_cast<int>(p.BestSlotType)) +
              " || BestElementType = " + std::to_string(static_cast<int>(p.BestElementType)));
  // Potions and run cards are spells to the scoring (they make up the spell count), so a hand
  // of them answers a Spell choice; otherwise such a hand would score Spell and never play.
  const bool spellInHand = p.BestSlotType == CardCategory::Spell &&
                           (HandHas(CardCategory::Potion) || HandHas(CardCategory::Run));
  // Run passes without a card because a plain run needs none; any other winner must be backed by
  // the hand.
  if (p.BestSlotType == CardCategory::Run || HandHas(p.BestSlotType) || spellInHand) {
    switch (p.BestSlotType) {
      case CardCategory::Element:
      case CardCategory::Tool:
      case CardCategory::Food: ExecuteActionItem(); break;
      case CardCategory::Run: ExecuteActionRun(priority[0].priority, priority[1]); break;
      case CardCategory::Spell: ExecuteActionSpell(); break;
      default: break;
    }
  } else {
    Debugb::Debug("[AI] ExecuteAction Random || Because Hasn't Priority Card");
    ExecuteActionHandRandomCard();
  }
}

void RunnerNormalSafePriorityCheckNode::ExecuteActionHandRandomCard() {
  blackBoard.PriorityData.executeActionType = BTExecuteAction::RandomCard;
  Debugb::Debug(std::string("[AI] TryAction ") + ActionName(BTExecuteAction::RandomCard));
}

void RunnerNormalSafePriorityCheckNode::ExecuteActionItem() {
  blackBoard.PriorityData.executeActionType = BTExecuteAction::Item;
  Debugb::Debug(std::string("[AI] TryAction ") + ActionName(BTExecuteAction::Item));
}

void RunnerNormalSafePriorityCheckNode::ExecuteActionSpell() {
  auto& p = blackBoard.PriorityData;
  // A held potion goes before a plain spell. With only run cards in hand, the category stays
  // Spell.
  p.BestSlotType = hasPotionCard ? CardCategory::Potion : CardCategory::Spell;
  p.executeActionType = BTExecuteAction::Spell;
  Debugb::Debug(std::string("[AI] TryAction ") + ActionName(BTExecuteAction::Spell));
}

void RunnerNormalSafePriorityCheckNode::ExecuteActionRun(int firstPriority, const RunnerPriorityData& second) {
  auto& p = blackBoard.PriorityData;
  // On a tie, such as Run 8 and Food 8, a roll may give the turn to the second entry instead.
  if (firstPriority == second.priority && blackBoard.Random().GambleResult(50)) {
    if (second.category == CardCategory::Spell)
      ExecuteActionSpell();
    else
      ExecuteActionItem();
    return;
  }
  // The comparison is strict: with a run card, credit 5 still gives a plain Run and credit 6 gives
  // RunCard.
  p.executeActionType = hasRunCard && Credit() > 5 ? BTExecuteAction::RunCard : BTExecuteAction::Run;
  Debugb::Debug(std::string("[AI] TryAction ") + ActionName(p.executeActionType));
}
