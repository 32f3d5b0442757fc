/*
 * Checks the lookups and container rules of each kind of chart once its rows are loaded through
 * MetaDataManager. Most tests call a loader directly, where a bad chart throws ChartError, and
 * then query the container it filled. What a second load does differs by kind: cards merge by
 * number, skills are replaced, and a refused config, sound or random box chart leaves the earlier
 * data whole. Ownership comes from a fake account, while solo play, asset checks and the language
 * are process-wide settings that a test must put back before it ends.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "client/data/const.h"
#include "client/data/data_hooks.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "fake_account.h"
#include "platform/log/log.h"

namespace {

// Reduces a list of cards to their numbers, so that one comparison checks both content and order.
std::vector<int64_t> Nums(const std::vector<const CardData*>& cards) {
  std::vector<int64_t> out;
  for (const auto* c : cards) out.push_back(c->num);
  return out;
}

TEST(ConfigChartTest, NumberReadsNeverThrow) {
  MetaDataManager meta;
  slog::Capture log;
  // A missing key reads as 0 with an error in the log, so a caller cannot tell it from a stored 0
  // by the number alone.
  EXPECT_EQ(meta.Config->GetInt("AP_RUNNER_START"), 0);  // nothing loaded
  EXPECT_TRUE(log.Contains("[ERR] GetInt parsing AP_RUNNER_START"));
  meta.LoadChartConfigMeta(Chart({{{"num", "A"}, {"text", " 12 "}},
                                  {{"num", "B"}, {"text", "twelve"}},
                                  {{"num", "BIG"}, {"text", "9000000000"}},
                                  {{"num", "F"}, {"text", "1.5"}},
                                  {{"num", "IDS"}, {"text", "21000001, 21000002"}},
                                  {{"num", "BAD_IDS"}, {"text", "1,,2"}}}));
  EXPECT_EQ(meta.Config->GetInt("A"), 12);
  EXPECT_EQ(meta.Config->GetInt("B"), 0);
  // 9000000000 does not fit in 32 bits, so GetInt gives 0 rather than a cut-off number; GetLong
  // reads the same text in full.
  EXPECT_EQ(meta.Config->GetInt("BIG"), 0);
  EXPECT_EQ(meta.Config->GetLong("BIG"), 9000000000);
  EXPECT_FLOAT_EQ(meta.Config->GetFloat("F"), 1.5f);
  EXPECT_FLOAT_EQ(meta.Config->GetFloat("MISSING"), 0.f);
  EXPECT_EQ(meta.Config->GetIdList("IDS"), (std::vector<int64_t>{21000001, 21000002}));
  // The gap between the two commas spoils the whole list: the result is empty, not 1 and 2.
  EXPECT_TRUE(meta.Config->GetIdList("BAD_IDS").empty());
  EXPECT_TRUE(meta.Config->GetIdList("MISSING").empty());
  // Get returns an optional, so unlike the number reads it does tell a missing key from an empty
  // or zero value.
  EXPECT_FALSE(meta.Config->Get("MISSING").has_value());
  EXPECT_TRUE(log.Contains("configData [MISSING] Not Found"));
  // Matches on part of the key, so IDS finds both IDS and BAD_IDS.
  EXPECT_EQ(meta.Config->GetContains("IDS").size(), 2u);
}

TEST(ConfigChartTest, DuplicateKeyKeepsThePreviousMapWhole) {
  MetaDataManager meta;
  meta.LoadChartConfigMeta(Chart({{{"num", "TIME_PHASE_1"}, {"text", "120"}}, {{"num", "TIME_PHASE_2"}, {"text", "240"}}}));
  // Called directly, the loader lets the error out; LoadChartByName would turn it into a Failed
  // result.
  EXPECT_THROW(meta.LoadChartConfigMeta(Chart({{{"num", "X"}, {"text", "1"}}, {{"num", "X"}, {"text", "2"}}})),
               ChartError);
  EXPECT_EQ(meta.Config->GetInt("TIME_PHASE_2"), 240);
  // Not even the first X row is kept, so the new map must be complete before it takes the old
  // one's place.
  EXPECT_FALSE(meta.Config->Get("X").has_value());
  // Counts numbered keys until one reads as 0. Here TIME_PHASE_3 is missing and ends the count at
  // 2; a phase set to 0 would end it as well.
  int phases = 0;
  while (meta.Config->GetInt("TIME_PHASE_" + std::to_string(phases + 1)) > 0) ++phases;
  EXPECT_EQ(phases, 2);
}

// The level sits inside the card number: 21000001 at level 2 is 21002001. GetDefaultID must undo
// that for each level from 0 to 99 without disturbing the digits on either side.
TEST(CardChartTest, DefaultIdOfEveryLevelRowIsTheDefaultId) {
  for (int64_t base : {21000001, 22000011, 21000099}) {
    for (int level = 0; level <= 99; ++level) {
      EXPECT_EQ(CardMetaData::GetDefaultID(Const::GetLevelID(base, level)), std::to_string(base)) << level;
    }
  }
  slog::Capture log;
  // A card number has eight digits, and these have one, seven, nine and seven. The negative one is
  // eight characters long with its sign, so a check on text length alone would let it through.
  for (int64_t bad : {0LL, 2100001LL, 210000011LL, -2100001LL}) EXPECT_EQ(CardMetaData::GetDefaultID(bad), "") << bad;
  EXPECT_TRUE(log.Contains("GetDefaultID"));
}

TEST(CardChartTest, SkillListsThemesAndReloadWithoutClear) {
  MetaDataManager meta;
  slog::Capture log;
  // The first skills cell has stray spaces, which are trimmed. The second has an empty entry,
  // which empties that card's whole skill list and logs the card's name and level, but keeps the
  // card.
  meta.LoadChartCardMeta(Chart({CardRow("21000001", "DEFAULT", "Ellie", "Thema", "  31000001 , 31000002 "),
                                CardRow("21001001", "LEVEL", "Ellie", "Thema", "31000001,,31000002"),
                                CardRow("22000011", "DEFAULT", "Kara")}));
  EXPECT_EQ(meta.Card->Get(21000001)->skillIds, (std::vector<int64_t>{31000001, 31000002}));
  EXPECT_TRUE(meta.Card->Get(21001001)->skillIds.empty());
  EXPECT_TRUE(log.Contains("[ERR] cardName = card21001001 . Level = 0"));
  EXPECT_EQ(Nums(meta.Card->GetCharacterAllCards(ThemaType::Qarah)), (std::vector<int64_t>{22000011}));
  // A second full load without Clear keeps every card once, in place.
  meta.LoadChartCardMeta(Chart({CardRow("21000001"), CardRow("21001001", "LEVEL"), CardRow("22000011", "DEFAULT", "Kara")}));
  // Three rows loaded twice stay three: a number already in the list is updated where it stands,
  // and only new numbers are appended.
  EXPECT_EQ(meta.Card->Cards().size(), 3u);
  EXPECT_EQ(meta.Card->Cards()[0].num, 21000001);
  // No row 21003001 is loaded. The lookup works out the default number 21000001 first, so it also
  // serves levels the chart lacks.
  EXPECT_EQ(meta.Card->GetDefaultCard(21003001)->num, 21000001);
}

TEST(CardChartTest, OwnedLevelsAndSideLists) {
  MetaDataManager meta;
  FakeAccount account;
  // The account is a local object that the manager only points to, so it has to stay alive while
  // the lookups run.
  meta.SetAccount(&account);
  meta.LoadChartCharacterMeta(Chart({CharacterRow("10100101", "DEFAULT", "Runner", "Ellie"),
                                     CharacterRow("10100201", "TRUE", "Runner", "Eleos"),
                                     CharacterRow("10200101", "DEFAULT", "Demon", "Rian")}));
  meta.LoadChartCardMeta(Chart({CardRow("21000001", "DEFAULT", "Ellie"), CardRow("21002001", "LEVEL", "Ellie"),
                                CardRow("21000002", "DEFAULT", "Ellie", "Shared"), CardRow("21000003", "DEFAULT", "Eleos"),
                                CardRow("21000004", "DEFAULT", "Eleos", "Shared"), CardRow("22000011", "DEFAULT", "Rian")}));
  // The account holds the default number with a level beside it. Level 2 of 21000001 leads to the
  // LEVEL row 21002001 in the lookups below.
  account.Own(21000001, 2);
  account.OwnCharacter(10100101, true);
  account.OwnCharacter(10100201, false);
  EXPECT_EQ(meta.Card->GetMyLevelCard(21000001)->num, 21002001);
  EXPECT_EQ(meta.Card->GetMyLevelCardID(21000001), 21002001);
  {
    // A card not owned (every card of a tutorial deck) falls back to its default row quietly.
    slog::Capture log;
    EXPECT_EQ(meta.Card->GetMyLevelCard(21000003), nullptr);
    EXPECT_EQ(meta.Card->GetMyLevelCardID(21000003), 21000003);
    EXPECT_EQ(log.Text(), "");
  }
  EXPECT_EQ(meta.Card->GetMyLevelCard(nullptr), nullptr);
  // In solo play the owned level is ignored, so the row passed in comes back unchanged although
  // the account has level 2 of that card.
  DataHooks::isSolo = [] { return true; };
  const CardData* row = meta.Card->Get(21000001);
  EXPECT_EQ(meta.Card->GetMyLevelCard(row), row);
  // The hook is shared by the whole process; left set, it would put later tests into solo play.
  DataHooks::isSolo = nullptr;
  // Runner side, owned only: all of Ellie's cards, only Eleos's shared ones.
  EXPECT_EQ(Nums(meta.Card->GetRacesAllCards(RacesType::Runner, true)),
            (std::vector<int64_t>{21000001, 21000002, 21000004}));
  // Without the ownership limit, Eleos's own card 21000003 joins in. The LEVEL row and the demon
  // card still stay out, which leaves four.
  EXPECT_EQ(Nums(meta.Card->GetRacesAllCards(RacesType::Runner, false)).size(), 4u);
  const CharacterData& eleos = *meta.Character->GetCharacter(10100201);
  // Gives the unshared cards of the other themes on the same side, so Eleos's own 21000003 is
  // missing. The shared list below takes in both runner themes, and Eleos not being owned does not
  // matter to it.
  EXPECT_EQ(Nums(meta.Card->GetAnotherThemaCard(eleos)), (std::vector<int64_t>{21000001}));
  EXPECT_EQ(Nums(meta.Card->GetSharedCards(eleos)), (std::vector<int64_t>{21000002, 21000004}));
  // The unknown number 99 is skipped without leaving a gap, so the third number given ends up at
  // position 1.
  auto deck = meta.Card->ConvertCardIds(std::vector<int64_t>{21000003, 99, 21000001});
  ASSERT_EQ(deck.size(), 2u);
  EXPECT_EQ(deck[1].num, 21000001);
}

TEST(CardChartTest, LabelsAndKeys) {
  MetaDataManager meta;
  CardData card;
  card.cardCategory = CardCategory::Creature;
  card.fieldType = FieldType::Creature;
  card.firewallType = ElementType::Water;
  // The language is a global setting. The label has text under 23 and is empty under 10; the later
  // call with 0 keeps the remaining tests from running under 10.
  StrMeta::SetLang(23);
  EXPECT_EQ(meta.Card->GetCardProperty(card), "[크리처-물] ");
  StrMeta::SetLang(10);
  EXPECT_EQ(meta.Card->GetCardProperty(card), "");
  StrMeta::SetLang(0);
  EXPECT_EQ(CardMetaData::GetCardCategorySpriteIngame(CardCategory::Creature), "category_icon30_up");
  EXPECT_EQ(CardMetaData::GetCardCategorySpriteIngame(CardCategory::Element), "category_icon30_up");
  EXPECT_EQ(CardMetaData::GetCardCategorySpriteIngame(CardCategory::Spell), "category_icon30_spell");
  EXPECT_EQ(CardMetaData::GetCardCategoryPath(CardCategory::Potion), "portion");
  EXPECT_EQ(CardMetaData::GetCardCategoryPath(CardCategory::Creature), "creature");
  // With no asset hook set, no picture counts as present and a fixed fallback picture is returned.
  EXPECT_EQ(CardMetaData::GetCardSpritePath(21003001), "Cards/22000011.png");
  // Only the default card's picture exists here. The level number 21003001 must be reduced to
  // 21000001 before the path is built, or the fallback would come back again.
  DataHooks::assetExists = [](std::string_view key) { return key == "Cards/21000001.png"; };
  EXPECT_EQ(CardMetaData::GetCardSpritePath(21003001), "Cards/21000001.png");
  DataHooks::assetExists = nullptr;
  EXPECT_EQ(meta.Card->GetHandCardName(5), "꽝");
  // 5 is the last valid position; one past it and a negative one both give an empty name.
  EXPECT_EQ(meta.Card->GetHandCardName(6), "");
  EXPECT_EQ(meta.Card->GetHandCardName(-1), "");
  EXPECT_EQ(CardMetaData::GetCardCoverPath(1), "Thema2/Prefabs/CoverDice2D.prefab");
  EXPECT_EQ(CardMetaData::GetCardCoverPath(2), "");
  EXPECT_EQ(CardMetaData::CardRacesType(ThemaType::Eleos), RacesType::Runner);
  EXPECT_TRUE(CardMetaData::IsDemonCard(ThemaType::Qarah));
}

// Playable rows keep chart order, 2, 4, 5, and the tutorial row moves behind them although it came
// first. The REMOVE row is dropped. Unlike the tab-separated path, demons are not moved to the
// front and tutorial rows are kept.
TEST(CharacterChartTest, PlayableFirstThenTutorialAndBadSkillsKeepTheRow) {
  MetaDataManager meta;
  meta.LoadChartCharacterMeta(Chart({CharacterRow("1", "TUTORIAL", "Runner", "Tutorial_Ellie"),
                                     CharacterRow("2", "TRUE", "Runner", "Ellie", "31000001,x"),
                                     CharacterRow("3", "REMOVE", "Demon", "Rian"),
                                     CharacterRow("4", "DEFAULT", "Demon", "Kara"),
                                     CharacterRow("5", "FALSE", "Runner", "Eleos")}));
  std::vector<int64_t> order;
  for (const auto& c : meta.Character->Characters()) order.push_back(c.num);
  EXPECT_EQ(order, (std::vector<int64_t>{2, 4, 5, 1}));
  // One unreadable entry empties the whole skill list, 31000001 included, but the character stays.
  EXPECT_TRUE(meta.Character->GetCharacter(2)->skillIds.empty());
  EXPECT_EQ(meta.Character->GetCharacter(ThemaType::Qarah)->num, 4);
  EXPECT_EQ(meta.Character->GetAllCharacterCount(), 3);
  // True limits the list to playable characters, the same three the count above gives; false adds
  // the tutorial row.
  EXPECT_EQ(meta.Character->GetAllCharacters(true).size(), 3u);
  EXPECT_EQ(meta.Character->GetAllCharacters(false).size(), 4u);
  EXPECT_EQ(meta.Character->GetCharacterSpriteName(99), "");
  EXPECT_EQ(meta.Character->GetCharacterSpriteName(4), "lobby_character_s4");
  EXPECT_EQ(meta.Character->GetCardCoverPath(4, CoverType::Dice), "cover/d4");
  EXPECT_EQ(meta.Character->GetCharacterFromIndex(-1), nullptr);
  // Four rows are loaded, so position 4 is just past the end and gives null, as a negative
  // position does.
  EXPECT_EQ(meta.Character->GetCharacterFromIndex(4), nullptr);
  EXPECT_EQ(meta.Character->GetFirstInfluenceTypeCharacter(RacesType::Demon)->num, 4);
}

TEST(SkillChartTest, ReplacedByLaterChartAndListLookups) {
  MetaDataManager meta;
  meta.LoadChartSkillMeta(Chart({{{"num", "9"}}}));
  meta.LoadChartSkillMeta(Chart({{{"num", "5"}, {"skillType", "Treasure"}},
                                 {{"num", "6"}, {"skillType", "Tool"}, {"style", "2"}},
                                 {{"num", "7"}, {"skillType", "Tool"}, {"style", "1"}}}));
  // Each skill chart replaces the last one, so 9 is gone; card charts would have kept it.
  EXPECT_EQ(meta.Skill->Get(9), nullptr);
  // A repeated number gives its skill twice and the unknown 8 is skipped, so the two results are
  // both skill 5.
  EXPECT_EQ(meta.Skill->Get(std::vector<int64_t>{5, 5, 8}).size(), 2u);
  EXPECT_FALSE(meta.Skill->IsProductBar(5));
  EXPECT_FALSE(meta.Skill->IsProductBar(6));
  // Needs both the Tool type and style 1: skill 5 has the wrong type, skill 6 has style 2, and 42
  // is not loaded.
  EXPECT_TRUE(meta.Skill->IsProductBar(7));
  EXPECT_FALSE(meta.Skill->IsProductBar(42));
}

TEST(SmallChartsTest, ContainerRules) {
  MetaDataManager meta;
  auto shopRow = [](std::string num, std::string used) {
    return Row{{"used", used}, {"num", num}, {"saleRate", "0"}, {"bonusRate", "0"}, {"sortWeight", "0"}};
  };
  // The FALSE and REMOVE rows are dropped, while TRUE, DEFAULT and LEVEL stay, which gives items
  // 2, 4 and 5. The characters differ here: they keep their FALSE rows.
  auto shop = Chart({shopRow("1", "FALSE"), shopRow("2", "TRUE"), shopRow("3", "REMOVE"), shopRow("4", "DEFAULT"),
                     shopRow("5", "LEVEL")});
  meta.LoadChartShopMeta(shop);
  meta.LoadChartShopMeta(shop);  // signing in again without Clear
  std::vector<int64_t> items;
  for (const auto& i : meta.Shop->GetAll(false)) items.push_back(i.num);
  EXPECT_EQ(items, (std::vector<int64_t>{2, 4, 5}));
  EXPECT_EQ(meta.Shop->GetAll(true).size(), 1u);
  EXPECT_THROW(meta.LoadChartShopMeta(Chart({{{"num", "6"}}})), ChartError);  // float cells need numbers
  // The failed load neither added item 6 nor removed the three items already there.
  EXPECT_EQ(meta.Shop->Items().size(), 3u);
  meta.Clear();
  meta.LoadChartShopMeta(shop);
  EXPECT_EQ(meta.Shop->Items().size(), 3u);

  // Rows are grouped by scene and keep chart order inside a group, so scene 2 holds numbers 1 and
  // 3. A scene without rows gives null rather than an empty list.
  meta.LoadChartOpeningMeta(Chart({{{"num", "1"}, {"scene", "2"}}, {{"num", "2"}, {"scene", "1"}}, {{"num", "3"}, {"scene", "2"}}}));
  EXPECT_EQ(meta.Opening->GetOpeningData(1)->size(), 1u);
  EXPECT_EQ(meta.Opening->GetOpeningData(2)->at(1).num, 3);
  EXPECT_EQ(meta.Opening->GetOpeningData(3), nullptr);

  meta.LoadChartByName("TutoDemonKor", Chart({{{"num", "1"}, {"sequenceType", "SayActor"}}}));
  EXPECT_EQ(meta.Tutorial->GetData(RacesType::None).size(), 1u);
  EXPECT_TRUE(meta.Tutorial->GetData(RacesType::Runner).empty());

  // With no matching dialogue a default object comes back, not null and not an error. It does not
  // carry the type and theme asked for, so a caller can tell a miss by Num being 0.
  auto placeholder = meta.Dialogue->GetDialogue(DialogueType::Trap, ThemaType::Rian);
  EXPECT_EQ(placeholder.Num, 0);
  EXPECT_EQ(placeholder.ThemaType, ThemaType::Ellie);
  EXPECT_EQ(placeholder.DialogueType, DialogueType::Summon);
  meta.LoadChartDialogueMeta(Chart({{{"Num", "7"}, {"ThemaType", "Rian"}, {"DialogueType", "Trap"}, {"Message", "hi"}}}));
  EXPECT_EQ(meta.Dialogue->GetDialogue(DialogueType::Trap, ThemaType::Rian).Num, 7);

  meta.LoadChartSoundMeta(Chart({{{"SoundName", "Click"}, {"FileName", "click.wav"}}}));
  // The repeated name refuses the whole chart: Click from the earlier load survives, and neither
  // row named A is left behind.
  EXPECT_THROW(meta.LoadChartSoundMeta(Chart({{{"SoundName", "A"}}, {{"SoundName", "A"}}})), ChartError);
  EXPECT_EQ(meta.Sound->GetFileName("Click"), "click.wav");
  EXPECT_FALSE(meta.Sound->GetFileName("A").has_value());

  meta.LoadChartRandomBoxMeta(Chart({{{"RandomBoxName", "Box"}, {"Legendary", "0.5"}}}));
  // The missing Legendary cell fails in the conversion, while the repeated name B below fails
  // although its cells are valid. Either way the earlier Box row stays.
  EXPECT_THROW(meta.LoadChartRandomBoxMeta(Chart({{{"RandomBoxName", "Other"}}})), ChartError);  // empty float
  EXPECT_THROW(meta.LoadChartRandomBoxMeta(Chart({{{"RandomBoxName", "B"}, {"Legendary", "1"}},
                                                  {{"RandomBoxName", "B"}, {"Legendary", "1"}}})),
               ChartError);
  ASSERT_NE(meta.RandomBox->GetData("Box"), nullptr);
  EXPECT_EQ(meta.RandomBox->GetData("B"), nullptr);
  // This test loads no helper chart, so the text has to be there from the moment the manager is
  // built.
  EXPECT_EQ(*meta.Helper->Get(10000004), "MP 30 달성 !! ");
}

}  // namespace
