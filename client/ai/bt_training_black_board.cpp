/*
 * Keeps one pending action per AI and drives it to success or cancellation. A SetNext method
 * stores a callable and its arguments in PriorityData, and ExecuteWaitAction then calls it with
 * those arguments. On success the record is cleared; on refusal the race's own rules decide
 * whether it is dropped or left in place for another try. The Demon drops spawns whose lane has
 * filled up, while the Runner drops hopeless devices, spells and runs and otherwise may trade
 * action points for credit.
 */
#include "client/ai/bt_training_black_board.h"

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

// One summary per lane exists from the start, because the check nodes write only to entries that
// are already there.
BTTrainingAIBlackBoard::BTTrainingAIBlackBoard(const AIContext& context)
    : LineDatas(Const::MAX_BATTLEFIELD_LINE), aiModel(context.aiModel), mainGame(context.mainGame), context_(context) {}

// With LineDatas empty the lane loops of the check nodes run zero times. Replacing PriorityData
// also releases the stored callable and the target it may hold.
void BTTrainingAIBlackBoard::Dispose() {
  BTBlackBoard::Dispose();
  LineDatas.clear();
  PriorityData = BTPriorityData{};
}

PlayerData& BTTrainingAIBlackBoard::AIData() { return aiModel->Data(); }

void BTTrainingAIBlackBoard::SetNextExceute(const CardData& card, int line, int slot, const std::string& name) {
  auto& p = PriorityData;
  ++p.useCardCount;
  p.IsReadyExecuteAction = true;
  p.nextDebugName = name;
  // The record owns a copy of the card, so it stays valid whatever happens to the deck's entry
  // while the action waits.
  p.nextCardData = std::make_shared<CardData>(card);
  p.nextId = card.num;
  p.nextLineIndex = line;
  p.nextSlotIndex = slot;
  p.isRunAction = false;
  // The pointer is copied out so that the callable holds no reference to this blackboard, only to
  // the actions, which outlive the AI.
  AIPlayerActions* actions = context_.actions;
  p.waitNextFunc = [actions](int64_t id, int l, int s) { return actions->ActionUseCard(id, l, s); };
}

// Drops the action with its target, card and arguments. Scores, useCardCount, runCount and
// RunReCalculate stay, which lets the Runner's branch for a refused run set RunReCalculate before
// calling this.
void BTTrainingAIBlackBoard::ClearWaitAction() {
  Debugb::Debug("[AI] Clear Action");
  auto& p = PriorityData;
  p.executeActionType = BTExecuteAction::None;
  p.BestSlotType = CardCategory::None;
  p.isRunAction = false;
  p.IsReadyExecuteAction = false;
  p.waitNextFunc = nullptr;
  p.nextTarget = nullptr;
  p.nextCardData = nullptr;
  p.nextDebugName.clear();
  p.nextLineIndex = p.nextSlotIndex = -1;
  p.nextId = 0;
  delay = 0;
}

// Lighter than ClearWaitAction: it removes the callable and the choice so that a new one can be
// made, but leaves the card, id, lane and slot of the old action in the record.
void BTTrainingAIBlackBoard::ReCalcPriority() {
  auto& p = PriorityData;
  p.waitNextFunc = nullptr;
  p.IsReadyExecuteAction = false;
  p.executeActionType = BTExecuteAction::None;
  p.BestSlotType = CardCategory::None;
}

std::string BTTrainingAIBlackBoard::StandByLine() {
  const auto& p = PriorityData;
  return "[AI] Action STAND BY ! || CardName = " + p.nextDebugName + " || line = " + std::to_string(p.nextLineIndex) +
         " || slot = " + std::to_string(p.nextSlotIndex) + " || MP = " + std::to_string(AIData().credit) +
         " || SP = " + std::to_string(AIData().actionPoint);
}

// ---- Demon ----

void BTTrainingDemonAIBlackBoard::PreCaching() {
  // Only the Demon side needs a cheap creature, so a Runner leaves cheapCreatureCard as it was.
  if (AIData().racesType == RacesType::Runner) return;
  cheapCreatureCard = FindCheapCardFromCategory(CardCategory::Creature);
  if (!cheapCreatureCard) {
    // No creature within the bound: still start from the cheapest creature there is, so the
    // AI keeps placing firewalls.
    for (const auto& card : AIData().battleDeck.deckCards)
      if (card && card->cardCategory == CardCategory::Creature &&
          (!cheapCreatureCard || card->credit <= cheapCreatureCard->credit))
        cheapCreatureCard = card;
  }
}

std::shared_ptr<CardData> BTTrainingDemonAIBlackBoard::FindCheapCardFromCategory(CardCategory category) const {
  std::shared_ptr<CardData> best;
  // The bound starts at 100 and shrinks with each hit. Costs of 3, 2 and 2 lower it to 3, then 2,
  // and the last card wins because equal cost also passes.
  int bound = 100;
  for (const auto& card : aiModel->Data().battleDeck.deckCards) {
    if (!card || card->cardCategory != category) continue;
    if (card->credit <= bound) {
      bound = card->credit;
      best = card;
    }
  }
  return best;
}

// IsReadyExecuteAction is not set here, unlike for a card play. A refused raise therefore doesn't
// hold DemonNormalActionNode to a retry, and the next tick can choose something else. The callable
// shares ownership of the target, which keeps it alive until the record is cleared or overwritten.
void BTTrainingDemonAIBlackBoard::SetNextExecuteRaiseUp(std::shared_ptr<CreatureSlotData> target) {
  PriorityData.nextTarget = target;
  AIPlayerActions* actions = context_.actions;
  PriorityData.waitNextFunc = [actions, target](int64_t, int, int) { return target && actions->RaiseUpObject(*target); };
}

void BTTrainingDemonAIBlackBoard::SetNextExecuteComplete(std::shared_ptr<CreatureSlotData> target) {
  PriorityData.nextTarget = target;
  AIPlayerActions* actions = context_.actions;
  PriorityData.waitNextFunc = [actions, target](int64_t, int, int) {
    return target && actions->CompleteObject(*target);
  };
}

bool BTTrainingDemonAIBlackBoard::ExecuteWaitAction() {
  auto& p = PriorityData;
  if (!p.waitNextFunc) return false;
  // A copy: the action may clear the record through a synchronous echo.
  const auto func = p.waitNextFunc;
  if (func(p.nextId, p.nextLineIndex, p.nextSlotIndex)) {
    Debugb::Debug("[AI] Action Success. || UseCard Name = " + p.nextDebugName + " || line = " +
                std::to_string(p.nextLineIndex) + " || slot = " + std::to_string(p.nextSlotIndex));
    ClearWaitAction();
    return true;
  }
  // The call was refused. A spawn onto a lane that already has its keep, or the full number of
  // firewalls, would go on being refused, so it is dropped; other refusals leave the action
  // pending.
  auto& board = mainGame->BattleField();
  const FieldLineData* line = board.GetLine(p.nextLineIndex);
  // The cancel rules depend on executeActionType still naming the action that was queued.
  if (p.executeActionType == BTExecuteAction::KeepSpawn && p.nextLineIndex >= 0 && line && line->Treasure) {
    Debugb::Debug("[AI] Action Cancel | Full Keep");
    ClearWaitAction();
    return false;
  }
  if (p.executeActionType == BTExecuteAction::FortressSpawn && p.nextLineIndex >= 0 && line &&
      board.CountFirewall(p.nextLineIndex) >= Const::MAX_FIREWALL) {
    Debugb::Debug("[AI] Action Cancel | Full Fortress Line = " + std::to_string(p.nextLineIndex));
    ClearWaitAction();
    return false;
  }
  Debugb::Debug(StandByLine());
  return false;
}

// ---- Runner ----

void BTTrainingRunnurAIBlackBoard::SetNextExecuteRunnerSlot(int64_t cardId, int64_t slotId) {
  // The slot id is captured by the callable as well as stored, since the callable's signature has
  // no room for it. It also captures this, so the blackboard must outlive the pending action.
  auto& p = PriorityData;
  isNewCommand = true;
  ++p.useCardCount;
  p.IsReadyExecuteAction = true;
  p.isRunAction = false;
  p.nextId = cardId;
  p.nextSlotID = slotId;
  p.waitNextFunc = [this, slotId](int64_t id, int, int) {
    // The check comes first because SendUseCard reports no result: once the packet is sent, the
    // action counts as done.
    if (!Actions().CanUseCard(id, 1, 1)) return false;
    PriorityData.IsReadyExecuteAction = false;
    UseCardPacket packet;
    packet.racesType = RacesType::Runner;
    packet.instantId = Const::GetInstantId(static_cast<int>(RacesType::Runner));
    packet.cardId = id;
    packet.lineIndex = 0;
    packet.lineSlotIndex = 0;
    packet.itemId = slotId;
    Actions().SendUseCard(packet);
    return true;
  };
}

void BTTrainingRunnurAIBlackBoard::SetNextExecuteRun(int lineIndex) {
  auto& p = PriorityData;
  isNewCommand = true;
  ++p.runCount;
  p.IsReadyExecuteAction = true;
  // Tells ExecuteWaitAction to log a lane instead of a card; the card setters put it back to
  // false.
  p.isRunAction = true;
  p.nextLineIndex = lineIndex;
  AIPlayerActions* actions = context_.actions;
  p.waitNextFunc = [actions](int64_t, int line, int) { return actions->ActionStartRun(line); };
}

// Each creature needs one fitting device, and one device may serve several creatures. For Fire and
// Dark creatures, a Fire and a Light device match both, and the run then needs 4 * 2 = 8 credit.
// An empty lane needs neither devices nor credit, while a null entry can't be matched and makes
// the lane fail.
bool BTTrainingRunnurAIBlackBoard::RunRunCore(int lineIndex) {
  const auto creatures = mainGame->BattleField().GetLineCreatures(lineIndex);
  const auto& elements = mainGame->RunnerSlot().ElementSlotDatas;
  int matched = 0;
  for (const auto& creature : creatures) {
    if (!creature) continue;
    for (const auto& slot : elements) {
      // Light fights every firewall, as the battle dialog's device choice has it; without it
      // no lane holding a Dark creature, which no other element matches, is ever run.
      if (slot && slot->IsSetCard() &&
          (slot->Card.firewallType == creature->Card.firewallType || slot->Card.firewallType == ElementType::Light)) {
        Debugb::Debug("[AI] " + creature->DefaultCard.name + " " + std::to_string(creature->StageIndex) + " CanThrough");
        ++matched;
        // Stops at the first fitting device, so a creature counts once even when several devices
        // fit it.
        break;
      }
    }
  }
  if (matched < static_cast<int>(creatures.size())) {
    Debugb::Debug("[AI] Can't Through. Not Match Element Type");
    return false;
  }
  if (AIData().credit >= 4 * matched) return true;
  Debugb::Debug("[AI] Can't Through. Not Enough Mana");
  return false;
}

bool BTTrainingRunnurAIBlackBoard::ExecuteWaitAction() {
  auto& p = PriorityData;
  if (!p.waitNextFunc) return false;
  // Copied for the same reason as on the Demon side: the call may clear the record that holds it.
  const auto func = p.waitNextFunc;
  if (func(p.nextId, p.nextLineIndex, p.nextSlotIndex)) {
    isNewCommand = false;
    p.waitNextFunc = nullptr;
    if (p.isRunAction)
      Debugb::Debug("[AI] Run Action Success. || Line = " + std::to_string(p.nextLineIndex));
    else
      Debugb::Debug("[AI] Action Success. || UseCard Name = " + p.nextDebugName + " || line = " +
                  std::to_string(p.nextLineIndex) + " || slot = " + std::to_string(p.nextSlotIndex));
    ClearWaitAction();
    return true;
  }
  // With every device slot taken, another Food or Tool card can't be placed, so waiting would
  // block the AI.
  const bool deviceKind = p.BestSlotType == CardCategory::Food || p.BestSlotType == CardCategory::Tool;
  if (deviceKind && static_cast<int>(mainGame->RunnerSlot().SlotDatas.size()) >= Const::MAX_RUNNER_SLOT) {
    Debugb::Debug("[AI] Runner Slot is Full.");
    ReCalcPriority();
    return false;
  }
  // This spell needs a creature to aim at. A lane or slot of -1 means none was found, and the
  // retry would use the same arguments.
  if (p.executeActionType == BTExecuteAction::Spell && p.nextCardData &&
      p.nextCardData->fieldType == FieldType::DeActiveCreatureBuff && (p.nextSlotIndex < 0 || p.nextLineIndex < 0)) {
    Debugb::Debug("[AI] Can Active Spell (DeActiveCreatureBuff) || No Creature || Action Clear");
    ReCalcPriority();
    return false;
  }
  // A refused run isn't kept for later, because the lane's firewalls may differ by then.
  // RunReCalculate asks for a new evaluation.
  if (p.executeActionType == BTExecuteAction::Run || p.executeActionType == BTExecuteAction::RunCard) {
    Debugb::Debug("[AI] SP or MP Not Enough || Action Clear For Fortress Condition Checking");
    p.RunReCalculate = true;
    ClearWaitAction();
    return false;
  }
  // The action stays pending and the Runner swaps one action point for one credit per refused try.
  // From 4 points and 2 credit, two tries give 2 points and 4 credit, and then the swap stops.
  auto& data = AIData();
  if (data.racesType == RacesType::Runner && data.actionPoint >= 3) {
    Debugb::Debug("[AI] Exchange AP <-> MP");
    data.UseAP(1);
    data.AddCredit(1, false, -1);
  }
  Debugb::Debug(StandByLine());
  return false;
}
