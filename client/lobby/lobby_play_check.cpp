/*
 * Decides what a press on Play leads to. CheckPlay tests the overlay, the character and then the
 * deck through CheckBattleDeck, and only a press that passes them all can become the tutorial or a
 * start. Card rows come from the cardOf callback, so the rules need no data tables of their own.
 */
#include "client/lobby/lobby_play_check.h"

#include "client/data/meta_data_manager.h"
#include "client/data/records.h"
#include "client/rules/const_match.h"

std::string CheckBattleDeck(const std::vector<int64_t>& deck, RacesType race,
                            const std::function<const CardData*(int64_t)>& cardOf) {
  if (static_cast<int>(deck.size()) < Const::RUNNER_MIN_CARD_COUNT) return "MSG_NO_BATTLE_DECK";
  // The Core and event rules concern Demon decks alone; other races need only the card count.
  if (race != RacesType::Demon) return {};
  bool core = false;
  int events = 0;
  for (int64_t id : deck) {
    const CardData* card = cardOf(id);
    // An id without a row counts towards the deck's size but neither as Core nor as event card.
    if (!card) continue;
    if (card->cardCategory == CardCategory::Core) {
      core = true;
    } else if (MetaDataManager::IsBattleEventSeriseCard(card->fieldType)) {
      ++events;
    }
  }
  if (!core) return "MSG_NO_CORE_DECK";
  if (events >= 5) return "MSG_OVER_EQUIP_EVENT_CARD";
  return {};
}

PlayCheckResult CheckPlay(const PlayCheckInput& in, const std::function<const CardData*(int64_t)>& cardOf) {
  if (in.overlayAnimating) return {PlayDecision::Ignore, {}};
  if (in.characterState == UsedState::FALSE) return {PlayDecision::Refuse, "MSG_CHARACTER_LATER_PUBLISH"};
  if (!in.characterBought) return {PlayDecision::Refuse, "MSG_CHARACTER_NOT_BUY"};
  if (std::string deck = CheckBattleDeck(in.battleDeck, in.race, cardOf); !deck.empty())
    return {PlayDecision::Refuse, deck};
  if (in.autoTutorial && !in.tutorialDoneForRace) return {PlayDecision::Tutorial, {}};
  return {PlayDecision::Start, {}};
}
