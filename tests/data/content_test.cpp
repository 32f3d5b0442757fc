// Loads the whole content set through the chart store, as a signed-in client would, and checks
// what the code relies on: every chart loads, every skill a card or character names exists,
// and every string id the code asks for is in the table in both languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "client/data/chart_folder.h"
#include "client/data/const.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "platform/prefs/atomic_file.h"

namespace fs = std::filesystem;

namespace {

fs::path ContentDir() {
  const char* dir = std::getenv("SKYLATCH_CONTENT_DIR");
  return (dir && *dir) ? fs::path(dir) : fs::path("content");
}

class ContentTest : public ::testing::TestWithParam<int> {};

TEST_P(ContentTest, EveryChartLoadsAndEverySkillExists) {
  const int lang = GetParam();
  fs::path charts = ContentDir() / "charts";
  if (!fs::exists(charts)) GTEST_SKIP() << "no content at " << charts;
  MetaDataManager meta;
  auto results = LoadChartFolder(meta, charts, lang);
  EXPECT_FALSE(results.empty());
  for (const auto& r : results) {
    EXPECT_EQ(r.result, MetaDataManager::LoadResult::Loaded) << r.chartName << ": " << r.error;
  }
  for (const auto& card : meta.Card->Cards()) {
    if (!card.skills.empty()) {
      EXPECT_FALSE(card.skillIds.empty()) << "card " << card.num << " skills \"" << card.skills << "\"";
    }
    for (int64_t skill : card.skillIds) EXPECT_NE(meta.Skill->Get(skill), nullptr) << "card " << card.num << " skill " << skill;
  }
  for (const auto& c : meta.Character->Characters()) {
    if (!c.skills.empty()) {
      EXPECT_FALSE(c.skillIds.empty()) << "character " << c.num;
    }
    for (int64_t skill : c.skillIds) EXPECT_NE(meta.Skill->Get(skill), nullptr) << "character " << c.num << " skill " << skill;
  }
}

// The opening's captions are written in the player's language only, one chart per language.
TEST_P(ContentTest, OpeningCaptionsAreInTheLanguageLoaded) {
  const int lang = GetParam();
  fs::path charts = ContentDir() / "charts";
  if (!fs::exists(charts)) GTEST_SKIP() << "no content at " << charts;
  MetaDataManager meta;
  LoadChartFolder(meta, charts, lang);
  const std::regex hangul("[\xEA-\xED][\x80-\xBF][\x80-\xBF]");  // the syllables' lead bytes
  int captions = 0;
  for (int32_t scene = 1; const auto* rows = meta.Opening->GetOpeningData(scene); ++scene)
    for (const OpeningData& row : *rows) {
      if (row.openingType != OpeningType::Talk) continue;
      ++captions;
      EXPECT_EQ(std::regex_search(row.text, hangul), lang == Const::LANG_KOREAN) << "row " << row.num << ": " << row.text;
      EXPECT_EQ(row.text.find('\n'), std::string::npos) << "row " << row.num << " holds a second line";
    }
  EXPECT_GT(captions, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ContentTest, ::testing::Values(Const::LANG_KOREAN, Const::LANG_ENGLISH));

// String ids named by literal in the game's code: arguments of StrMeta::Get and the message,
// loading and guide families wherever they appear as a whole literal.
std::set<std::string> IdsUsedInCode(const fs::path& root) {
  std::set<std::string> ids;
  const std::regex get(R"(StrMeta::Get\(\s*"([A-Za-z0-9_]+)\")");
  const std::regex family(R"re("((MSG|LOADING)_[A-Z0-9_]+)")re");
  // The match's chart binding: Charts().Text("ID").
  const std::regex chartText(R"re(\bText\(\s*"([A-Z][A-Z0-9_]+)"\))re");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string text = prefs::ReadFile(entry.path()).value_or("");
    for (const std::regex* re : {&get, &family, &chartText}) {
      for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) ids.insert((*it)[1]);
    }
  }
  return ids;
}

TEST(ContentStringsTest, EveryIdTheCodeUsesIsInBothLanguages) {
  fs::path table = ContentDir() / "strings" / "stringMetaData.tsv";
  auto text = prefs::ReadFile(table);
  if (!text) GTEST_SKIP() << "no string table at " << table;
  auto map = StrMeta::LoadTsv(*text);
  for (const auto& [id, data] : map) {
    EXPECT_TRUE(data.kor && data.eng) << "string " << id << " lacks a language";
  }
  fs::path code = ContentDir().parent_path() / "client";
  std::set<std::string> wanted = IdsUsedInCode(code);
  // Ids composed from chart rows: names of characters and cards, the attendance title.
  MetaDataManager meta;
  LoadChartFolder(meta, ContentDir() / "charts", Const::LANG_ENGLISH);
  for (const auto& c : meta.Character->Characters()) wanted.insert(std::to_string(c.num) + "_NAME");
  for (const auto* card : meta.Card->GetDefaultAllCards(false)) wanted.insert(std::to_string(card->num) + "_NAME");
  if (auto title = meta.Config->Get("DAILY_CHECK_TITLE")) wanted.insert(*title);
  for (const char* grade : {"COMMON", "RARE", "EPIC", "LEGENDARY"}) wanted.insert(grade);
  for (const auto& id : wanted) EXPECT_TRUE(map.count(id)) << "string id " << id << " is used but not in the table";
}

// Every sound the code plays by a literal name is a row of the sound chart: a misspelt name is a
// sound that never plays.
TEST(ContentSoundsTest, EverySoundTheCodePlaysIsInTheSoundChart) {
  MetaDataManager meta;
  if (!fs::exists(ContentDir() / "charts")) GTEST_SKIP() << "no charts";
  LoadChartFolder(meta, ContentDir() / "charts", Const::LANG_ENGLISH);
  const std::regex play(R"re(Play(?:Sfx|SFX)\(\s*"([a-z0-9_]+)"\))re");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(ContentDir().parent_path() / "client")) {
    auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string text = prefs::ReadFile(entry.path()).value_or("");
    for (std::sregex_iterator it(text.begin(), text.end(), play), end; it != end; ++it) names.insert((*it)[1]);
  }
  EXPECT_FALSE(names.empty());
  for (const auto& name : names) EXPECT_NE(meta.Sound->Get(name), nullptr) << "sound " << name << " is played but not in the chart";
}

}  // namespace
