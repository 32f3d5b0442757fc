// The match flow's fixed rules: the theme map and its music, the castle card gains, the clock
// text and the configured time phases.
#include <gtest/gtest.h>

#include <map>

#include "client/match/flow/match_tables.h"

namespace {

using MatchTables::CastleCardGain;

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
  EXPECT_EQ(MatchTables::MusicNumber("Thema12"), 12);
  EXPECT_EQ(MatchTables::MusicNumber("Thema"), 2) << "a name without a number falls back";
  EXPECT_EQ(MatchTables::MusicNumber("Map3"), 2);
}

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
  const std::pair<float, const char*> rows[] = {{0, "0:00"},   {59, "0:59"},   {59.9f, "0:59"}, {60, "1:00"},
                                                {75, "1:15"},  {605, "10:05"}, {-3, "0:00"}};
  for (const auto& [sec, want] : rows) EXPECT_EQ(MatchTables::ClockText(sec), want) << sec;
}

TEST(MatchTablesTest, PhaseTimesStopAtTheFirstMissingOrNonPositive) {
  auto read = [](std::map<std::string, int64_t> config) {
    return MatchTables::ReadTimeLines([&config](std::string_view key) {
      auto it = config.find(std::string(key));
      return it == config.end() ? int64_t{0} : it->second;
    });
  };
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_2", 360}}), (std::vector<float>{300, 360}));
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_3", 400}}), (std::vector<float>{300})) << "a gap ends the list";
  EXPECT_EQ(read({{"TIME_PHASE_1", 300}, {"TIME_PHASE_2", -1}, {"TIME_PHASE_3", 400}}), (std::vector<float>{300}));
  EXPECT_TRUE(read({}).empty());
}

}  // namespace
