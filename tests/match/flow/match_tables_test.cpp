// The match flow's fixed rules: the theme map and its music, the castle card gains, the clock
// text and the configured time phases.
#include <gtest/gtest.h>

#include <map>

#include "client/data/meta_data_manager.h"
#include "client/framework/facade_manager.h"
#include "client/match/flow/match_bindings.h"
#include "client/match/flow/match_tables.h"
#include "tests/support/harness_env.h"
#include "platform/log/log.h"

namespace {

using MatchTables::CastleCardGain;

// Outside solo the Demon's theme picks the map: Patria gives "Thema3", while Violet and Ellie
// share Rian's "Thema2". In solo, Patria and Qarah both get "Thema2". The music number is then
// worked out from the map's name alone, not from the theme.
TEST(MatchTablesTest, ThemeMapAndMusicFollowTheDemonsTheme) {
  struct Row {
    bool solo;
    ThemaType demon;
    const char* map;
    int music;
  } rows[] = {
      {false, ThemaType::Rian, "Thema2", 2},   {false, ThemaType::Patria, "Thema3", 3},
      {false, ThemaType::Qarah, "Thema4", 4},  {false, ThemaType::Violet, "Thema2", 2},
      {false, ThemaType::Ellie, "Thema2", 2},  {true, ThemaType::Patria, "Thema2", 2},
      {true, ThemaType::Qarah, "Thema2", 2},
  };
  for (const auto& r : rows) {
    const std::string map = MatchTables::ThemeMapName(r.solo, r.demon);
    EXPECT_EQ(map, r.map) << static_cast<int>(r.demon) << " solo " << r.solo;
    EXPECT_EQ(MatchTables::MusicNumber(map), r.music) << map;
  }
  // Both digits count: 12, not 1.
  EXPECT_EQ(MatchTables::MusicNumber("Thema12"), 12);
  EXPECT_EQ(MatchTables::MusicNumber("Thema"), 2) << "a name without a number falls back";
  // A number at the end isn't enough: after another prefix it is ignored and the fallback 2
  // applies.
  EXPECT_EQ(MatchTables::MusicNumber("Map3"), 2);
}

// Cards 2 to 4 give their number minus one in credit, so card 4 gives 3. Cards 5 and 6 give
// neither core nor credit and differ only in their dialogue.
TEST(MatchTablesTest, CastleCardGains) {
  struct Row {
    int card;
    DialogueType dialogue;
    bool core;
    int credit;
  } rows[] = {
      {0, DialogueType::AccessCore, true, 0}, {1, DialogueType::AccessCore, true, 0},
      {2, DialogueType::AccessMana, false, 1}, {3, DialogueType::AccessMana, false, 2},
      {4, DialogueType::AccessMana, false, 3}, {5, DialogueType::AccessNone, false, 0},
      {6, DialogueType::AccessTrap, false, 0},
  };
  for (const auto& r : rows) {
    const auto g = CastleCardGain(r.card);
    EXPECT_EQ(g.dialogue, r.dialogue) << r.card;
    EXPECT_EQ(g.coreFlight, r.core) << r.card;
    EXPECT_EQ(g.creditFlight, r.credit) << r.card;
  }
}

TEST(MatchTablesTest, ClockText) {
  // Part seconds are cut, not rounded, so 59.9 stays "0:59". Seconds are padded to two digits but
  // minutes are not: 605 is 10 * 60 + 5, hence "10:05". A negative time reads as zero.
  const std::pair<float, const char*> rows[] = {{0, "0:00"},   {59, "0:59"},   {59.9f, "0:59"}, {60, "1:00"},
                                                {75, "1:15"},  {605, "10:05"}, {-3, "0:00"}};
  for (const auto& [sec, want] : rows) EXPECT_EQ(MatchTables::ClockText(sec), want) << sec;
}

TEST(MatchTablesTest, PhaseTimesStopAtTheFirstMissingOrNonPositive) {
  // Each call fills an environment of its own, so no phase carries over from one case to the next.
  auto read = [](std::map<std::string, int64_t, std::less<>> config) {
    HarnessEnv env;
    env.config = std::move(config);
    return MatchTables::ReadTimeLines(env);
  };
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_2", 360}}), (std::vector<float>{300, 360}));
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_3", 400}}), (std::vector<float>{300})) << "a gap ends the list";
  // The valid 400 of phase 3 is dropped too, because reading ends at phase 2.
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_2", -1}, {"TIME_PHASE_3", 400}}), (std::vector<float>{300}));
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_2", 0}, {"TIME_PHASE_3", 400}}), (std::vector<float>{300}));
  EXPECT_TRUE(read({}).empty());
}

// Through the game's own configuration chart: the key after the last phase is missing by design,
// so reading the phases logs nothing; a phase that is there but not a number is still an error.
TEST(MatchTablesTest, PhaseTimesFromTheConfigChartLogOnlyUnreadableValues) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<float> want;
    bool logsError;
  } cases[] = {
      {{{"TIME_PHASE_1", "300"}, {"TIME_PHASE_2", "360"}}, {300, 360}, false},
      {{{"TIME_LIMIT_ALLOW", "1"}}, {}, false},
      {{{"TIME_PHASE_1", "300"}, {"TIME_PHASE_2", "soon"}}, {300}, true},
  };
  MetaDataManager meta;
  MetaDataManager* const previous = FacadeManager::Meta;
  // The bindings below get only null pointers, so the chart reaches them through this global.
  FacadeManager::Meta = &meta;
  for (const auto& c : cases) {
    nlohmann::json chart = {{"rows", nlohmann::json::array()}};
    for (const auto& [key, value] : c.rows) chart["rows"].push_back({{"num", key}, {"text", value}});
    // The same object is loaded again for each case, and the second case expects no phases, so a
    // load has to replace the rows of the one before.
    meta.LoadChartConfigMeta(chart);
    MatchBindings bindings(nullptr, nullptr);
    // Starts after the load, so the checks below concern the reading of the phases.
    slog::Capture log;
    EXPECT_EQ(MatchTables::ReadTimeLines(bindings), c.want) << c.rows.size();
    EXPECT_FALSE(log.Contains("Not Found")) << log.Text();
    EXPECT_EQ(log.Contains("[ERR]"), c.logsError) << log.Text();
  }
  // `meta` dies with this test, so the global must not keep pointing at it. The loop uses EXPECT,
  // not ASSERT, so a failed check still gets here.
  FacadeManager::Meta = previous;
}

}  // namespace
