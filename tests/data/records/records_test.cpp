/*
 * Checks the enum name lookup and the record types that chart rows are read into. Init turns the
 * text columns of a row into lists, Clone makes a card for play, DeckData holds cards and resets
 * their mana, and the JSON conversion refuses values that do not fit a field. Several cases fix
 * behaviour that is easy to break unnoticed, such as which columns a clone leaves behind.
 */
#include "client/data/records.h"

#include <gtest/gtest.h>

#include "client/data/chart_enums.h"
#include "client/data/enums.h"

namespace {

TEST(EnumNamesTest, NamesAnyCaseAndDeclaredNumbersOnly) {
  EXPECT_EQ(EnumFromName<UsedState>("true"), UsedState::TRUE);
  // Digits are accepted as a value, but just for numbers the enum declares; 7 below is refused.
  EXPECT_EQ(EnumFromName<UsedState>("3"), UsedState::DEFAULT);
  EXPECT_EQ(EnumFromName<ElementType>("none"), ElementType::None);
  EXPECT_EQ(static_cast<int>(*EnumFromName<ElementType>("None")), -1);
  EXPECT_EQ(EnumFromName<TutorialType>("FocusEnd"), TutorialType::FocusEnd);
  EXPECT_FALSE(EnumFromName<UsedState>("7").has_value());      // no such value
  EXPECT_FALSE(EnumFromName<CardKindType>("3").has_value());  // the gap in CardKindType
  EXPECT_FALSE(EnumFromName<UsedState>("DEFAULTX").has_value());
  // The text is not trimmed, so callers have to strip blanks first.
  EXPECT_FALSE(EnumFromName<UsedState>(" 3").has_value());
  EXPECT_EQ(EnumName(StateRun::GameOver), "GameOver");
  EXPECT_EQ(static_cast<int>(StateAvatar::BattleStart), 34);
}

TEST(RecordsTest, CharacterInitParsesSkillsAndCovers) {
  CharacterData c;
  c.Init();
  EXPECT_TRUE(c.skillIds.empty());
  // Blanks around the ids are dropped, and Init replaces the empty list from the first call.
  c.skills = "  31000001 , 31000002  ";
  c.cardCoverPath = "A/Treasure.prefab,B/Dice.prefab";
  c.Init();
  EXPECT_EQ(c.skillIds, (std::vector<int64_t>{31000001, 31000002}));
  EXPECT_EQ(c.coverPaths, (std::vector<std::string>{"A/Treasure.prefab", "B/Dice.prefab"}));
  // An empty item between two commas throws instead of being skipped, while a wholly empty text is
  // accepted.
  c.skills = "1,,2";
  EXPECT_THROW(c.Init(), std::invalid_argument);
}

TEST(RecordsTest, CloneCopiesPlayColumnsAndOwnsItsSkillList) {
  CardData row;
  row.num = 21001001;
  row.used = UsedState::DEFAULT;
  row.cardStyle = "style";
  row.grade = GradeType::Rare;
  row.credit = 4;
  row.skillIds = {1, 2};
  row.SetTotalMana(9);
  CardData copy = row.Clone();
  // Growing the list of the copy must leave the row with its two skills, as both would otherwise
  // change together.
  copy.skillIds.push_back(3);
  EXPECT_EQ(row.skillIds.size(), 2u);
  EXPECT_EQ(copy.num, row.num);
  EXPECT_EQ(copy.credit, 4);
  // The columns from here on are not carried over: the copy has their defaults although the row
  // had them set.
  EXPECT_EQ(copy.used, UsedState::None);
  EXPECT_TRUE(copy.cardStyle.empty());
  EXPECT_EQ(copy.grade, GradeType::None);
  EXPECT_EQ(copy.GetTotalMana(), 0);
  // Negative mana is clamped to 0.
  row.SetTotalMana(-2);
  EXPECT_EQ(row.GetTotalMana(), 0);
}

TEST(RecordsTest, DeckResetsEveryCardsManaAndFiltersEvents) {
  CardData creature;
  creature.fieldType = FieldType::Creature;
  creature.credit = 3;
  CardData event;
  event.fieldType = FieldType::LineBuff;
  event.credit = 5;
  CardData keep;
  keep.fieldType = FieldType::KeepBuff;
  DeckData deck;
  deck.SetDeck({creature});
  // Lowers the mana from 3 to 1 so that the next SetDeck has something to reset.
  deck.deckCards[0]->SetTotalMana(1);
  EXPECT_TRUE(deck.GetEventDeck().empty());
  // SetDeck appends: the creature stays at index 0, and event and keep follow at 1 and 2.
  deck.SetDeck({event, keep});
  // The card already in the deck is reset to its credit of 3 as well, not just the new ones.
  EXPECT_EQ(deck.deckCards[0]->GetTotalMana(), 3);
  EXPECT_EQ(deck.deckCards[1]->GetTotalMana(), 5);
  // LineBuff and KeepBuff count as events; the creature is left out.
  EXPECT_EQ(deck.GetEventDeck().size(), 2u);
}

TEST(RecordsTest, CharacterJsonRoundTripsAndRefusesBadValues) {
  CharacterData c;
  c.num = 10100101;
  c.races = RacesType::Runner;
  c.thema = ThemaType::Ellie;
  c.cardIds = {21001001};
  c.avatar.speed = 700;
  nlohmann::ordered_json j = c;
  // ordered_json keeps insertion order, so this fixes which key is written first.
  EXPECT_EQ(j.begin().key(), "used");
  CharacterData back = j.get<CharacterData>();
  EXPECT_EQ(back.num, c.num);
  EXPECT_EQ(back.cardIds, c.cardIds);
  EXPECT_EQ(back.avatar.speed, 700);
  j["races"] = 9;
  EXPECT_THROW(j.get<CharacterData>(), std::out_of_range);
  // Replaces the bad value first, so that the next throw can come from the price alone.
  j["races"] = 1;
  // 2 to the power of 40 is far above the 32-bit maximum of 2147483647; it must throw rather than
  // be cut down.
  j["price"] = 1LL << 40;
  EXPECT_THROW(j.get<CharacterData>(), std::out_of_range);
}

}  // namespace
