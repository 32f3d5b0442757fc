/*
 * Checks which decision and toast CheckPlay gives for a player's state, with card ids looked up in
 * the fixture's card data. One test walks deck sizes and card mixes around their limits; the other
 * breaks several conditions at once to pin which one is reported first. The order they fix is
 * animation, release state, purchase, deck, then tutorial.
 */
#include "client/data/card_meta_data.h"
#include "client/lobby/lobby_play_check.h"
#include "tests/lobby/lobby_fixture.h"

using namespace lobby_test;

class PlayCheckTest : public LobbyWorld {
 protected:
  PlayCheckResult Check(PlayCheckInput in) {
    return CheckPlay(in, [this](int64_t id) { return meta.Card->Get(id); });
  }
  // Both ends of a range count and the order is kept, so {{1, 1}, {10, 12}} gives cards 1, 10, 11,
  // 12.
  static std::vector<int64_t> Deck(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int64_t> v;
    for (auto [a, b] : ranges)
      for (int n = a; n <= b; ++n) v.push_back(RianCard(n));
    return v;
  }
};

TEST_F(PlayCheckTest, DeckChecksByRaceWithTheirBoundaries) {
  struct Row {
    const char* name;
    RacesType race;
    std::vector<int64_t> deck;
    std::string toast;
  };
  std::vector<int64_t> runner7, runner8;
  for (int n = 1; n <= 7; ++n) runner7.push_back(EllieCard(n));
  runner8 = runner7;
  runner8.push_back(EllieCard(8));
  // Card 1 is the core and 2 to 6 count as events. The five-event deck still has eight cards (1 +
  // 5 + 2), so its events alone refuse it; {2, 9} breaks both rules and reports the missing core.
  const std::vector<Row> rows = {
      {"runner 7", RacesType::Runner, runner7, "MSG_NO_BATTLE_DECK"},
      {"runner 8", RacesType::Runner, runner8, ""},
      {"demon 7", RacesType::Demon, Deck({{1, 1}, {2, 4}, {10, 12}}), "MSG_NO_BATTLE_DECK"},
      {"demon core + 4 events", RacesType::Demon, Deck({{1, 1}, {2, 5}, {10, 12}}), ""},
      {"demon core + 5 events", RacesType::Demon, Deck({{1, 1}, {2, 6}, {10, 11}}), "MSG_OVER_EQUIP_EVENT_CARD"},
      {"demon no core", RacesType::Demon, Deck({{2, 3}, {10, 14}, {4, 4}}), "MSG_NO_CORE_DECK"},
      {"demon no core, many events", RacesType::Demon, Deck({{2, 9}}), "MSG_NO_CORE_DECK"},
  };
  for (const auto& r : rows) {
    PlayCheckInput in;
    in.characterBought = true;
    in.characterState = UsedState::DEFAULT;
    in.race = r.race;
    in.battleDeck = r.deck;
    const auto result = Check(in);
    EXPECT_EQ(result.toast, r.toast) << r.name;
    EXPECT_EQ(result.decision, r.toast.empty() ? PlayDecision::Start : PlayDecision::Refuse) << r.name;
  }
}

TEST_F(PlayCheckTest, ChecksRunInOrderAndTheTutorialComesFirstOncePerRace) {
  std::vector<int64_t> ok;
  for (int n = 1; n <= 8; ++n) ok.push_back(EllieCard(n));
  PlayCheckInput base;
  base.characterState = UsedState::TRUE;
  base.characterBought = true;
  base.race = RacesType::Runner;
  base.battleDeck = ok;

  auto in = base;
  // The character state would refuse too, but a running animation drops the press first.
  in.overlayAnimating = true;
  in.characterState = UsedState::FALSE;
  EXPECT_EQ(Check(in).decision, PlayDecision::Ignore);
  in.overlayAnimating = false;
  in.characterBought = false;
  EXPECT_EQ(Check(in).toast, "MSG_CHARACTER_LATER_PUBLISH");  // before the purchase check
  in = base;
  in.characterBought = false;
  in.battleDeck.clear();
  EXPECT_EQ(Check(in).toast, "MSG_CHARACTER_NOT_BUY");  // before the deck check
  in = base;
  in.battleDeck.pop_back();
  in.autoTutorial = true;
  EXPECT_EQ(Check(in).toast, "MSG_NO_BATTLE_DECK");  // a bad deck refuses before the tutorial
  in = base;
  in.autoTutorial = true;
  EXPECT_EQ(Check(in).decision, PlayDecision::Tutorial);
  // autoTutorial is still set; the race's finished tutorial is what lets the match start.
  in.tutorialDoneForRace = true;
  EXPECT_EQ(Check(in).decision, PlayDecision::Start);
  in = base;
  in.autoTutorial = false;
  EXPECT_EQ(Check(in).decision, PlayDecision::Start);
}
