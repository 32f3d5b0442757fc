/*
 * Checks the path from chart JSON to typed rows, then the manager that sends a named chart to a
 * loader. The first tests run ConvertChart on a small probe struct, to pin what each kind of cell
 * accepts and which chart shapes raise ChartError. The later ones go through MetaDataManager,
 * where the chart name picks the loader and a conversion error comes back as a result plus a call
 * to the failure handler. Each test builds its own manager, so loaded rows do not carry over.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "client/data/chart_row.h"
#include "client/data/meta_data_manager.h"
#include "platform/log/log.h"

namespace {

// The starting values differ from what an empty cell should give. If the conversion left a field
// alone, it would still hold -7, LEVEL or Dark and the test would fail, where a starting 0 or None
// would hide it.
struct Probe {
  std::string text;
  int32_t i32 = -7;
  int64_t i64 = -7;
  float f = -7;
  UsedState used = UsedState::LEVEL;
  ElementType element = ElementType::Dark;
};

// Built on the first call and shared by the tests after that; each entry ties a column name to the
// member it fills.
const ChartSchema<Probe>& ProbeSchema() {
  static const ChartSchema<Probe> schema = {Column<&Probe::text>("text"), Column<&Probe::i32>("i32"),
                                            Column<&Probe::i64>("i64"),   Column<&Probe::f>("f"),
                                            Column<&Probe::used>("used"), Column<&Probe::element>("element")};
  return schema;
}

TEST(ChartRowTest, EmptyAndMissingCellsReadAsTheirTypesDefault) {
  // The first row leaves columns out and the second has them present but empty, so both routes to
  // a default are covered. Both rows fill f because an empty float cell is an error, not a zero.
  auto chart = Chart({{{"f", "1.5"}, {"unknownColumn", "ignored"}}, {{"f", "2"}, {"text", ""}, {"i32", ""}}});
  auto rows = ConvertChart(&chart, ProbeSchema(), "Probe");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) {
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.i32, 0);
    EXPECT_EQ(r.i64, 0);
    EXPECT_EQ(r.used, UsedState::None);
    EXPECT_EQ(r.element, ElementType::None);
  }
  EXPECT_FLOAT_EQ(rows[0].f, 1.5f);
}

TEST(ChartRowTest, CellConversionTable) {
  struct Case {
    const char* column;
    const char* text;
    bool ok;
  };
  // 2147483648 is one more than the largest int32_t, while 9000000000 needs the 64-bit column.
  // Enum cells take a name, in lower case too, or a number: "3" reads as a used state and "8" does
  // not, yet element accepts "-1". An empty float fails although empty integers read as 0.
  const Case cases[] = {
      {"i32", " 42 ", true},       {"i32", "-5", true},        {"i32", "+5", true},
      {"i32", "2147483648", false}, {"i32", "4x", false},      {"i32", "1.0", false},
      {"i64", "9000000000", true}, {"i64", "--1", false},      {"f", "0.25", true},
      {"f", "", false},            {"f", "abc", false},        {"f", "nan", false},
      {"used", "true", true},      {"used", "3", true},        {"used", "8", false},
      {"used", "yes", false},      {"element", "water", true}, {"element", "-1", true},
      {"text", "  kept  ", true},
  };
  for (const auto& c : cases) {
    // f starts out valid so that only the column under test can cause a failure; the f cases
    // overwrite it on the next line.
    Row row{{"f", "1"}};
    row[c.column] = c.text;
    auto chart = Chart({row});
    if (c.ok) {
      EXPECT_NO_THROW(ConvertChart(&chart, ProbeSchema(), "Probe")) << c.column << "=" << c.text;
    } else {
      EXPECT_THROW(ConvertChart(&chart, ProbeSchema(), "Probe"), ChartError) << c.column << "=" << c.text;
    }
  }
  // The table proves only whether a cell throws. This row checks the values: numbers lose their
  // outer spaces, while text keeps them.
  auto chart = Chart({{{"f", "1"}, {"used", "true"}, {"i32", " 42 "}, {"text", "  kept  "}}});
  auto rows = ConvertChart(&chart, ProbeSchema(), "Probe");
  EXPECT_EQ(rows[0].used, UsedState::TRUE);
  EXPECT_EQ(rows[0].i32, 42);
  EXPECT_EQ(rows[0].text, "  kept  ");
}

TEST(ChartRowTest, MalformedChartShapesFail) {
  // In turn: no rows key, rows that is not an array, a row that is not an object, a cell that is a
  // number where text is needed, and a top level that is an array.
  const char* bad[] = {R"({})", R"({"rows":{}})", R"({"rows":[1]})", R"({"rows":[{"f":1}]})", R"([])"};
  for (const char* text : bad) {
    auto chart = nlohmann::json::parse(text);
    EXPECT_THROW(ConvertChart(&chart, ProbeSchema(), "Probe"), ChartError) << text;
  }
  EXPECT_THROW(ConvertChart<Probe>(nullptr, ProbeSchema(), "Probe"), ChartError);
  // An empty rows array is a valid chart and gives an empty list, unlike the null chart above.
  auto empty = nlohmann::json::parse(R"({"rows":[]})");
  EXPECT_TRUE(ConvertChart(&empty, ProbeSchema(), "Probe").empty());
}

TEST(ChartStoreTest, LoaderChosenByNameRule) {
  struct Case {
    const char* chart;
    const char* loader;
  };
  // Card charts share one loader whatever the rest of the name, so SkillCardEng is a card chart
  // and not a skill chart. Kor and Eng are dropped from the Opening names, but CharacterMetaEng
  // keeps its ending, which leads to a loader name that the next test shows does not exist.
  const Case cases[] = {
      {"CardRunnerKor", "LoadChartCardMeta"},   {"SkillCardEng", "LoadChartCardMeta"},
      {"SkillMetaKor", "LoadChartSkillMeta"},   {"TutoRunnerKor", "LoadChartTutoRunnerMeta"},
      {"TutoDemonEng", "LoadChartTutoDemonMeta"}, {"ConfigMeta", "LoadChartConfigMeta"},
      {"CharacterMetaEng", "LoadChartCharacterMetaEng"}, {"OpeningMetaKor", "LoadChartOpeningMeta"},
      {"OpeningMetaEng", "LoadChartOpeningMeta"},
  };
  for (const auto& c : cases) EXPECT_EQ(MetaDataManager::LoaderNameForChart(c.chart), c.loader) << c.chart;
}

TEST(ChartStoreTest, CardChartsAppendInLoadOrderAndUnknownNamesAreSkipped) {
  MetaDataManager meta;
  EXPECT_EQ(meta.LoadChartByName("CardRunnerKor", Chart({CardRow("21000001")})), MetaDataManager::LoadResult::Loaded);
  EXPECT_EQ(meta.LoadChartByName("CardDemonKor", Chart({CardRow("22000011", "DEFAULT", "Rian")})),
            MetaDataManager::LoadResult::Loaded);
  // The second card chart adds to the first instead of replacing it, so the order of loading is
  // the order of the list.
  ASSERT_EQ(meta.Card->Cards().size(), 2u);
  EXPECT_EQ(meta.Card->Cards()[0].num, 21000001);
  EXPECT_EQ(meta.Card->Cards()[1].num, 22000011);

  slog::Capture log;
  EXPECT_EQ(meta.LoadChartByName("CharacterMetaEng", Chart({})), MetaDataManager::LoadResult::NoLoader);
  EXPECT_TRUE(log.Contains("methodInfo null"));
  // Clear is a method of the manager but not a loader, so it must not be reachable through a name.
  EXPECT_EQ(meta.InvokeLoader("Clear", Chart({})), MetaDataManager::LoadResult::NoLoader);
  EXPECT_EQ(meta.LoadChartByName("PatchData", Chart({})), MetaDataManager::LoadResult::Loaded);
  EXPECT_TRUE(log.Contains("[LoadChart] LoadChartPatchData"));
}

TEST(ChartStoreTest, ConversionErrorReachesFailureHandlerAndKeepsPreviousRows) {
  MetaDataManager meta;
  // A good chart goes in first, so that there is a value to lose if the failed load below touched
  // the map.
  meta.LoadChartByName("ConfigMeta", Chart({{{"num", "MAX_WIN_POINT"}, {"text", "5"}}}));
  std::string operation, reply;
  meta.SetFailureHandler([&](const std::string& op, const std::string& r) {
    operation = op;
    reply = r;
  });
  // The text cell is the number 7, not a string, so the conversion fails. The handler receives the
  // loader's name rather than the chart's, and a reply that names the column.
  auto bad = nlohmann::json::parse(R"({"rows":[{"num":"A","text":7}]})");
  EXPECT_EQ(meta.LoadChartByName("ConfigMeta", bad), MetaDataManager::LoadResult::Failed);
  EXPECT_EQ(operation, "LoadChartConfigMeta");
  EXPECT_NE(reply.find("text"), std::string::npos);
  EXPECT_EQ(meta.Config->GetInt("MAX_WIN_POINT"), 5);

  // The skill chart is emptied before converting, so a bad skill chart leaves none.
  meta.LoadChartByName("SkillMeta", Chart({{{"num", "1"}}}));
  EXPECT_EQ(meta.LoadChartByName("SkillMeta", Chart({{{"num", "x"}}})), MetaDataManager::LoadResult::Failed);
  EXPECT_TRUE(meta.Skill->Skills().empty());
}

TEST(ChartStoreTest, CardPredicates) {
  CardData card;
  card.cardCategory = CardCategory::Run;
  card.fieldType = FieldType::ActiveTrap;
  EXPECT_TRUE(MetaDataManager::IsEventRun(card));
  EXPECT_TRUE(MetaDataManager::IsBattleFieldUnitCard(card));
  EXPECT_TRUE(MetaDataManager::IsKeepUnitCard(FieldType::Treasure));
  EXPECT_FALSE(MetaDataManager::IsKeepUnitCard(FieldType::Creature));
  // Walks the raw values 0 to 17, of which 1, 9 to 13 and 17 must match. Renumbering FieldType
  // changes what this loop checks.
  for (int f = 0; f <= 17; ++f) {
    bool expected = (f >= 9 && f <= 13) || f == 1 || f == 17;
    EXPECT_EQ(MetaDataManager::IsBattleEventSeriseCard(static_cast<FieldType>(f)), expected) << f;
  }
  MetaDataManager meta;
  // This check takes a card number and so needs the row loaded; the unknown number 99 gives false
  // instead of an error.
  meta.LoadChartByName("CardKor", Chart({{{"num", "21000002"}, {"fieldType", "SlotEvent"}}}));
  EXPECT_TRUE(meta.IsDeviceCard(21000002));
  EXPECT_FALSE(meta.IsDeviceCard(99));
}

}  // namespace
