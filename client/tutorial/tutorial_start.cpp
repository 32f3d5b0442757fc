/*
 * Readies the account for one side's tutorial match. The side picks a theme, the theme filters the
 * card chart into a deck, and the deck is handed to the account's current character. The character
 * is therefore selected before SettingCard runs, and the loading is requested last, once the cards
 * are in place.
 */
#include "client/tutorial/tutorial_start.h"

#include "client/data/account_data.h"
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/data/records.h"

ThemaType TutorialStart::ThemeOf(RacesType race) {
  return race == RacesType::Runner ? ThemaType::Tutorial_Ellie : ThemaType::Tutorial_Rian;
}

std::vector<int64_t> TutorialStart::Deck(const CardMetaData& cards, RacesType race) {
  const ThemaType theme = ThemeOf(race);
  std::vector<int64_t> ids;
  for (const CardData& c : cards.Cards())
    if (c.thema == theme && c.level == 0 && c.cardKindType == CardKindType::Thema &&
        (c.used == UsedState::DEFAULT || c.used == UsedState::TUTORIAL))
      ids.push_back(c.num);
  return ids;
}

bool TutorialStart::Start(RacesType race, bool justReady, const std::function<void()>& load) {
  MetaDataManager* meta = FacadeManager::Meta;
  if (!meta) return false;
  AccountData& account = DataFacade::Account();
  // Finding no character for the side only logs a warning; the deck then goes to whichever
  // character the account already holds.
  if (const CharacterData* first = meta->Character->GetFirstInfluenceTypeCharacter(race)) {
    account.SelectCharacter(*first);
  } else {
    Debugb::Warn("[Tutorial] no character of the tutorial's side");
  }
  const std::vector<int64_t> deck = Deck(*meta->Card, race);
  // An empty deck ends the start before any loading is requested, though the character selected
  // above stays selected.
  if (deck.empty()) {
    Debugb::Warn("[Tutorial] the tutorial theme has no cards; not started");
    return false;
  }
  account.character.SettingCard(deck, [meta](int64_t id) { return meta->Card->GetMyLevelCardID(id); });
  if (!justReady && load) load();
  return true;
}
