// The older tab-separated chart path and the key-table reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/chart_text_rows.h"
#include "client/data/config_meta_data.h"
#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "tests/support/temp_data_root.h"

namespace {

// Names 22 columns. Rows below may stop early, as the Wall row does after five cells, and the
// columns they lack are left at defaults.
const char* kCardHeader =
    "used\tnum\tname\tcardKindType\tcardCategory\tcardStyle\tdesc\tdescHelp\tgrade\tlevel\tactionPoint\tcredit\t"
    "raiseUp\tpower\tskills\tfieldType\tfirewallType\tslotSize\tmodelPath\teffectId\tthema\tstory\n";

TEST(ChartTextTest, CardTextReplacesTheListWithoutRemoveRowsAndRoundTrips) {
  CardMetaData cards;
  // Three rows go in and two come out, since the REMOVE row is dropped. The skills cell has spaces
  // around its numbers, which the list reader must trim.
  const std::string text = std::string(kCardHeader) +
                           "TRUE\t21000101\tFlame\tThema\tElement\t\t\t\tRare\t0\t1\t2\t0\t5\t 31000001, 31000002 \tElement\t"
                           "Fire\t1\tfire\t0\tKara\t\n"
                           "REMOVE\t21000102\tGone\n"
                           "DEFAULT\t22000001\tWall\tShared\tCreature\n";
  ASSERT_TRUE(cards.DownloadMeta(text));
  ASSERT_EQ(cards.Cards().size(), 2u);
  // A reference into the card list, still used after the refused download below. It stays valid
  // only because a refused text leaves the list untouched; a successful download in between would
  // replace the rows it points at.
  const CardData& flame = cards.Cards()[0];
  EXPECT_EQ(flame.grade, GradeType::Rare);
  EXPECT_EQ(flame.firewallType, ElementType::Fire);
  EXPECT_EQ(flame.thema, ThemaType::Qarah) << "Kara reads as Qarah";
  EXPECT_EQ(flame.skillIds, (std::vector<int64_t>{31000001, 31000002}));
  // Joins the ids back with a bare comma, so the spaces of the source cell are gone.
  EXPECT_EQ(CardMetaData::GetSkillIds(flame), "31000001,31000002");
  EXPECT_EQ(cards.Cards()[1].name, "Wall");

  // A text that does not read keeps the list.
  slog::Capture log;
  EXPECT_FALSE(cards.DownloadMeta(std::string(kCardHeader) + "TRUE\tnot-a-number\n"));
  EXPECT_EQ(cards.Cards().size(), 2u);

  // The process id keeps test runs side by side from sharing a folder. Nothing here creates the
  // folder, so the round trip also needs SaveTsv to make it.
  const auto dir = std::filesystem::temp_directory_path() / ("chart_text_" + std::to_string(::getpid()));
  const std::string path = (dir / "cards.tsv").string();
  cards.SaveTsv(path);
  CardMetaData again;
  ASSERT_TRUE(again.LoadTsv(path));
  ASSERT_EQ(again.Cards().size(), 2u);
  EXPECT_EQ(again.Cards()[0].skillIds, flame.skillIds);
  EXPECT_EQ(again.Cards()[0].power, 5);
  // A file that does not exist gives false, not an exception.
  EXPECT_FALSE(again.LoadTsv((dir / "none.tsv").string()));
  std::filesystem::remove_all(dir);
}

// TUTORIAL and REMOVE rows are dropped while FALSE rows stay. Demons come first and each side
// keeps the order of the text, so the numbers run 3, 6, 1, 4.
TEST(ChartTextTest, CharacterTextKeepsPlayableRowsDemonFirst) {
  CharacterMetaData characters;
  ASSERT_TRUE(characters.DownloadMeta(
      "used\tnum\tprice\tname\traces\tstyle\tdesc\tskills\tmodelPath\tcardCoverPath\tspriteName\tbackColor\tthema\n"
      "TRUE\t1\t0\tR1\tRunner\t\t\t\tellie\t\tellie\n"
      "TUTORIAL\t2\t0\tT\tRunner\n"
      "DEFAULT\t3\t0\tD1\tDemon\t\t\t32000001\trian\n"
      "FALSE\t4\t0\tR2\tRunner\n"
      "REMOVE\t5\t0\tX\tDemon\n"
      "TRUE\t6\t0\tD2\tDemon\n"));
  std::vector<std::string> names;
  for (const auto& c : characters.Characters()) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"D1", "D2", "R1", "R2"}));
  EXPECT_EQ(characters.Characters()[0].skillIds, (std::vector<int64_t>{32000001}));
  // This lookup takes a character number, while the sprite lookup below takes a position in the
  // list: 3 is D1's number, but position 2 is R1. With four characters, position 4 is already past
  // the end and gives an empty path.
  EXPECT_EQ(characters.GetCharacterPath(3), "rian.prefab");
  EXPECT_EQ(characters.GetCharacterPath(99), "");
  EXPECT_EQ(characters.GetCharacterSpritePath(2), "Lobby/ellie.png");
  EXPECT_EQ(characters.GetCharacterSpritePath(-1), "");
  EXPECT_EQ(characters.GetCharacterSpritePath(4), "");
  // The pick is random, so one draw proves little. Two of the four characters are demons; an even
  // pick that ignored the side would pass all twenty draws about once in a million runs.
  for (int i = 0; i < 20; ++i) {
    const CharacterData* c = characters.GetRandomCharacter(RacesType::Demon);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->races, RacesType::Demon);
  }
  EXPECT_EQ(characters.GetRandomCharacter(RacesType::None), nullptr);
}

TEST(ChartTextTest, ConfigTextReplacesTheMapOnlyWithRowsAndNoRepeatedKey) {
  ConfigMetaData config;
  ASSERT_TRUE(config.DownloadMeta("Id\tValue\nAP_RUNNER_START\t3\nMAX_CREDIT\t20\n"));
  EXPECT_EQ(config.GetInt("MAX_CREDIT"), 20);
  slog::Capture log;
  // A header with no rows counts as a failed read and is logged, so it cannot wipe the settings.
  EXPECT_FALSE(config.DownloadMeta("Id\tValue\n"));
  EXPECT_TRUE(log.Contains("[test] listMeta :null"));
  // A repeated key refuses the whole text, so neither value of A gets in.
  EXPECT_FALSE(config.DownloadMeta("Id\tValue\nA\t1\nA\t2\n"));
  EXPECT_FALSE(config.DownloadMeta(""));
  EXPECT_EQ(config.Count(), 2u) << "every refused text kept the map";
  EXPECT_EQ(config.GetInt("AP_RUNNER_START"), 3);
}

// Carries its type name and column list as static members. The value starts at 0, which is what a
// record with an empty key leaves in place.
struct Pair {
  static constexpr std::string_view CsvTypeName = "Pair";
  std::string key;
  int32_t value = 0;
  static const std::vector<CsvColumn<Pair>>& CsvColumns() {
    static const std::vector<CsvColumn<Pair>> columns = {CsvField<&Pair::key>("key"), CsvField<&Pair::value>("value")};
    return columns;
  }
};

TEST(ChartTextTest, KeyTableRecordsIndexTheKeyList) {
  CsvSerializer<Pair> s;
  // Keys: 0 "", 1 "alpha", 2 "7", ..., 0x11 "beta"; each record is two four-digit indexes.
  std::string keys = ",alpha,7";
  // Adds 14 filler keys, k3 to k16, so that beta lands at index 17. The records write it as 0011,
  // which proves the indexes are hexadecimal: read as decimal, it would find k11.
  for (int i = 3; i < 0x11; ++i) keys += ",k" + std::to_string(i);
  keys += ",beta";
  // The first line splits into 0001 0002, then 0011 0000, with 0001 left over; the second into
  // 0011 0002 with 00 left over. The leftovers are too short for a record and do not join across
  // lines.
  auto rows = s.DeserializeHash("key,value\n" + keys + "\n00010002001100000001\n0011000200");
  ASSERT_EQ(rows.size(), 3u) << "two whole records on the first line, one on the second; the rest is cut";
  EXPECT_EQ(rows[0].key, "alpha");
  EXPECT_EQ(rows[0].value, 7);
  EXPECT_EQ(rows[1].key, "beta");
  EXPECT_EQ(rows[1].value, 0) << "an empty key leaves the default";
  EXPECT_EQ(rows[2].key, "beta");

  // In turn: index 9 in a list of two keys, an index that is not hexadecimal, the text alpha in a
  // number column, and a table with only its header.
  for (const std::string& bad : {std::string("key,value\n,a\n00000009"), std::string("key,value\n,a\n0000zz00"),
                                std::string("key,value\n,alpha\n00000001"), std::string("key,value")}) {
    try {
      s.DeserializeHash(bad);
      ADD_FAILURE() << bad;
    } catch (const InvalidCsvFormatException& e) {
      // The message is the same for all four causes, so it cannot tell them apart.
      EXPECT_STREQ(e.what(), "The CSV File is Invalid. See Inner Exception for more information.");
    }
  }
}

using ResetTest = TempDataRootTest;

TEST_F(ResetTest, ResetSaveDataDeletesEveryPreference) {
  prefs::SetString("Sound", "True");
  // The stored value is 0, so only HasKey can tell a deleted preference from one that reads as
  // zero.
  prefs::SetInt("EMOTICON_ALLOW", 0);
  CardMetaData::ResetSaveData();
  EXPECT_FALSE(prefs::HasKey("Sound"));
  EXPECT_FALSE(prefs::HasKey("EMOTICON_ALLOW"));
  // The three plain integers are easy to mix up: the first is the credit and the last is the
  // power, as the checks below show.
  const CardData test = CardMetaData::CreateTestCard(21000101, "t", CardCategory::Element, FieldType::Element,
                                                     ElementType::Water, 2, 1, 4, ThemaType::Ellie);
  EXPECT_EQ(test.firewallType, ElementType::Water);
  EXPECT_EQ(test.credit, 2);
  EXPECT_EQ(test.power, 4);
}

}  // namespace
