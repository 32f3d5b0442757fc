/*
 * Plays the Runner's side of a match: its deck and hand, its card plays, its runs and its action
 * lock. The Action methods check a request and send a packet without spending anything; a card's
 * effect and cost are applied in UseCard when the play comes back through the relay. The hand is
 * not a separate list: it is the play deck's cards with the lowest indexOrder values, and
 * RotateHand renumbers them after a play. Init must run before Load, which fills the data that the
 * other methods read.
 */
#include "client/rules/runner_model.h"

#include <algorithm>
#include <random>

#include "client/data/debugb.h"
#include "client/rules/board/battle_field_model.h"
#include "client/rules/board/runner_slot_model.h"
#include "client/rules/const_match.h"
#include "client/rules/skylatch_main.h"

void RunnerModel::Load(const std::vector<CardData>& cards, int64_t p_characterID, bool noSuffle) {
  PlayerModel::Load(cards, p_characterID, noSuffle);
  // Set empties both decks, so it has to come before they are filled; the battle deck then comes
  // before the play deck, which is cloned from it.
  playerData->Set(PlayerType::User, RacesType::Runner);
  playerData->battleDeck.SetDeck(cards);
  playerData->actionPoint = static_cast<int>(m_MainGame->Charts().ConfigNumber("AP_RUNNER_START"));
  playerData->actionPointMax = static_cast<int>(m_MainGame->Charts().ConfigNumber("AP_RUNNER_MAX"));
  playerData->credit = static_cast<int>(m_MainGame->Charts().ConfigNumber("START_CREDIT"));
  playerData->winPoint = 0;
  playerData->playDeck.SetDeck(GetShufflePlayCard(noSuffle));
}

std::vector<CardData> RunnerModel::GetShufflePlayCard(bool noShuffle) const {
  std::vector<CardData> cards;
  // Clones keep the battle deck's own cards untouched when the play order is renumbered.
  for (const auto& c : playerData->battleDeck.deckCards) cards.push_back(c->Clone());
  if (!noShuffle) {
    // Each client shuffles its own copy (only the Runner's client shows the hand).
    std::mt19937 gen{std::random_device{}()};
    // A Fisher-Yates shuffle: each pass swaps a random card from the first n into place n - 1,
    // then leaves that place alone. With 3 cards it fills place 2, then place 1, and place 0 is
    // what remains.
    for (size_t n = cards.size(); n >= 2; --n) {
      std::uniform_int_distribution<size_t> pick(0, n - 1);
      std::swap(cards[pick(gen)], cards[n - 1]);
    }
  }
  // From here on indexOrder, not the place in the vector, says where a card stands in the play
  // order.
  for (size_t i = 0; i < cards.size(); ++i) cards[i].indexOrder = static_cast<int>(i);
  return cards;
}

std::vector<std::shared_ptr<CardData>> RunnerModel::GetHandDeckCards() const {
  std::vector<std::shared_ptr<CardData>> hand;
  for (const auto& c : playerData->playDeck.deckCards)
    if (c->indexOrder < Const::RUNNER_NEXT_CARD_INDEX) hand.push_back(c);
  return hand;
}

void RunnerModel::FloatingText(const char* id) {
  if (m_MainGame->Session().LocalRaces() == RacesType::Runner)
    m_MainGame->Message().ShowFloatingText(m_MainGame->Charts().Text(id));
}

// The order of the checks decides which message the player sees: a card short of both SP and MP
// reports SP. A card that is not in the play deck, or that the battlefield refuses, returns false
// with no message from here.
bool RunnerModel::CanUseCard(int64_t id, int lineIndex, int lineSlotIndex) {
  auto card = playerData->GetPlayCard(id);
  if (!card) return false;
  if (!playerData->CheckAP(card->actionPoint)) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_SP");
    return false;
  }
  if (!m_MainGame->BattleField().CanUseCard(*card, lineIndex, lineSlotIndex)) return false;
  // The price is the base credit less the category's reduction: a cost of 5 with a reduction of 2
  // needs 3.
  if (!playerData->CheckCredit(card->credit - playerData->GetCreditReduce(card->cardCategory))) {
    FloatingText("MSG_ACTION_NOT_ENOUGH_MP");
    return false;
  }
  const FieldType f = card->fieldType;
  auto& slots = m_MainGame->RunnerSlot();
  if (slots.IsSlotLock() &&
      (f == FieldType::Tool || f == FieldType::Food || f == FieldType::Element || f == FieldType::SlotEvent)) {
    FloatingText("MSG_ACTION_LOCK_RUNNER_SLOT");
    return false;
  }
  if (f != FieldType::Tool && f != FieldType::Food) return true;
  if (static_cast<int>(slots.SlotDatas.size()) < Const::MAX_RUNNER_SLOT) return true;
  // With all slots taken, a Tool or Food card is still accepted if a slot already holds a card
  // with the same num.
  for (const auto& s : slots.SlotDatas)
    if (s->Card.num == card->num) return true;
  FloatingText("MSG_ACTION_FULL_RUNNER_SLOT");
  return false;
}

bool RunnerModel::ActionUseCard(int64_t id, int lineIndex, int lineSlotIndex) {
  if (!PlayerModel::ActionUseCard(id, lineIndex, lineSlotIndex)) return false;
  if (!CanUseCard(id, lineIndex, lineSlotIndex)) return false;
  UseCardPacket p;
  // The instance id is made here and travels in the packet, and UseCard hands the id it receives
  // on to the slots.
  p.instantId = Const::GetInstantId(static_cast<int>(RacesType::Runner));
  p.cardId = id;
  p.racesType = RacesType::Runner;
  p.lineIndex = lineIndex;
  p.lineSlotIndex = lineSlotIndex;
  m_MainGame->Relay().UseCard(p, nullptr);
  return true;
}

void RunnerModel::UseCard(int64_t instantId, int64_t cardId, int64_t deviceId, int lineIndex, int lineSlotIndex) {
  auto card = playerData->GetPlayCard(cardId);
  if (!card) {
    Debugb::Warn("[rules] Runner card echo for a card not in the deck dropped: " + std::to_string(cardId));
    return;
  }
  // -1 is let through for both lane and slot; anything lower, or at or above the limits, is
  // dropped before it reaches the slots.
  if (lineIndex < -1 || lineIndex >= Const::MAX_BATTLEFIELD_LINE || lineSlotIndex < -1 ||
      lineSlotIndex >= Const::MAX_FIREWALL) {
    Debugb::Warn("[rules] Runner card echo with lane/slot out of range dropped");
    return;
  }
  const CardData* chart = m_MainGame->Charts().GetCardData(cardId);
  // The chart's row is what goes onto the slot, with the deck's card as a fallback; hand order and
  // cost below come from the deck's card in either case.
  const CardData& played = chart ? *chart : *card;
  auto& slots = m_MainGame->RunnerSlot();
  if (deviceId > 0) {
    if (!slots.GetDeviceSlotDataById(deviceId)) {
      Debugb::Warn("[rules] Runner card echo onto a device that is gone dropped");
      return;
    }
    slots.UseDeviceCard(instantId, played, deviceId);
  } else if (!slots.UseCard(instantId, played, lineIndex, lineSlotIndex)) {
    return;
  }
  // Reached only once the slots have taken the card, so a refused play changes neither the hand
  // nor the resources.
  RotateHand(*card);
  // UseAP takes nothing at all when the balance is short, so the cost is cut to what is there: a
  // cost of 3 with 2 left spends 2.
  playerData->UseAP(std::min(card->actionPoint, playerData->actionPoint));
  playerData->UseCredit(card->credit - playerData->GetCreditReduce(card->cardCategory));
}

// Puts the next card in the used card's place and sends the used one to the back. If the next
// index is 4 in a deck of 8 and the card at 1 is played, card 4 moves to 1, cards 5 to 7 become 4
// to 6, and the used card becomes 7. The indices thus stay 0 to n - 1 without gaps or repeats.
void RunnerModel::RotateHand(CardData& used) {
  const int u = used.indexOrder;
  if (u >= Const::RUNNER_NEXT_CARD_INDEX) return;  // only hand cards rotate
  auto& deck = playerData->playDeck.deckCards;
  const int n = static_cast<int>(deck.size());
  // No card waits behind the hand, so the used card keeps its place and stays playable.
  if (n <= Const::RUNNER_NEXT_CARD_INDEX) return;
  std::shared_ptr<CardData> next;
  // The next card has to be found before the shift below, which moves the one behind it onto the
  // same index.
  for (auto& c : deck)
    if (c->indexOrder == Const::RUNNER_NEXT_CARD_INDEX) next = c;
  for (auto& c : deck)
    if (c->indexOrder > Const::RUNNER_NEXT_CARD_INDEX) c->indexOrder -= 1;
  if (next) next->indexOrder = u;
  used.indexOrder = n - 1;
}

bool RunnerModel::ActionStartRun(int lineIndex) {
  // The SP is only checked here; this method does not deduct it.
  if (playerData->actionPoint < m_MainGame->Charts().ConfigNumber("RUNNER_NEED_RUN_AP")) {
    if (m_MainGame->Session().LocalRaces() == RacesType::Runner)
      m_MainGame->Message().AddSystemMsg(m_MainGame->Charts().Text("MSG_ACTION_NOT_ENOUGH_SP"));
    return false;
  }
  PlayRunPacket p;
  p.racesType = RacesType::Runner;
  p.stateRun = StateRun::SelectLine;
  p.lineIndex = lineIndex;
  // The Demon's client may have a unit on the lane that has not reached this one yet; the run
  // meets what this client sees, on both.
  p.creatureId = m_MainGame->BattleField().FirstUnitOfRun(lineIndex);
  m_MainGame->Relay().PlayRun(p, nullptr);
  return true;
}

void RunnerModel::ActionFirewallBreak(const CreatureSlotData& terminal, int64_t selectSlotId,
                                      const std::vector<int64_t>& skills, bool isRunAway) {
  PlayRunPacket p;
  p.racesType = RacesType::Runner;
  p.stateRun = StateRun::BreakFirewall;
  p.lineIndex = terminal.LineIndex;
  p.stageIndex = terminal.StageIndex;
  p.creatureId = terminal.InstantId;
  p.crashSkills = skills;
  p.result = isRunAway ? 1 : 0;
  p.itemId = selectSlotId;
  m_MainGame->Relay().PlayRun(p, nullptr);
}

void RunnerModel::ActionCrash(int64_t selectSlotId) {
  PlayRunPacket p;
  p.racesType = RacesType::Runner;
  p.stateRun = StateRun::CrashFirewall;
  p.itemId = selectSlotId;
  m_MainGame->Relay().PlayRun(p, nullptr);
}

// Looks for a device that matches the firewall type of the creature at the current stop and
// returns its instance id, or -1. Stops 0 and 1 lie before any creature, as the creature at stage
// 0 is met at stop 2.
int64_t RunnerModel::CheckBattleFirewall() {
  auto& field = m_MainGame->BattleField();
  auto creature = field.GetAccessSlotData();
  if (field.GetAccessIndex() <= 1 || !creature) return -1;
  auto device = m_MainGame->RunnerSlot().GetDeviceSlotData(creature->Card.firewallType);
  return device ? device->InstantId : -1;
}

bool RunnerModel::BattleFirewall() {
  const int64_t device = CheckBattleFirewall();
  auto& slots = m_MainGame->RunnerSlot();
  // A slot the player has already chosen is kept; the matching device is only the default.
  if (slots.SelectSlotId == -1) slots.SelectSlotId = device;
  if (device == -1) {
    m_MainGame->SetStateRun(StateRun::FailFirewall);
    return false;
  }
  m_MainGame->BattleField().WaitBattleFirewall();
  return true;
}

// Picks 0 and 1 give a win point, 2 to 4 give one credit less than their number, so 4 gives 3, and
// 5 starts the card pick skill only when badPickResult is set.
void RunnerModel::GainAccessHand(int cardNumber, bool badPickResult) {
  switch (cardNumber) {
    case 0:
    case 1: playerData->AddWinPoint(1, m_MainGame->BattleField().GetRunLineIndex(), false); break;
    case 2: playerData->AddCredit(1, false, 0); break;
    case 3: playerData->AddCredit(2, false, 0); break;
    case 4: playerData->AddCredit(3, false, 0); break;
    case 5:
      if (badPickResult) m_MainGame->Skill().UseShowAccessCardPickSkill();
      break;
    default: break;
  }
}

void RunnerModel::EndRun() { m_MainGame->SetStateRun(StateRun::FailFirewall); }

void RunnerModel::AddLockTimer(int64_t timeMs) {
  lockTimer_ += timeMs * Const::TICK;
  prevTickLockTimer_ = m_MainGame->GetTick();
  PauseActionTimer(true, SpPauseReason::RunnerLock);
  // A running countdown is not joined by a second one, so a single callback lifts the RunnerLock
  // pause.
  if (timers_.IsRunning(lockCountdown_)) return;
  lockCountdown_ = timers_.CountDownTicks(lockTimer_, prevTickLockTimer_, [this] { return m_MainGame->GetTick(); },
                                          [this] { PauseActionTimer(false, SpPauseReason::RunnerLock); });
}
