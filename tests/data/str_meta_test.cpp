/*
 * Checks the lookup of strings by id and language in StrMeta, with the table supplied by a loader
 * function instead of a file. Loader, table and language are static and shared by all tests, so
 * the fixture sets them up and resets the loader and language.
 */
#include "client/data/str_meta.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

// The doubled backslash leaves a literal \n in the cell, which Get turns into a line feed.
// KOR_ONLY has an empty English cell.
const char* kTable = "num\tkor\teng\nCONFIRM\t확인\tConfirm\nTWO_LINES\t첫째\\n둘째\tfirst\\nsecond\nKOR_ONLY\t한국어\t\n";

class StrMetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loader must be in place before Init, which reads the table through it.
    StrMeta::resourceLoader = [](std::string_view path) -> std::optional<std::string> {
      if (path != "data/stringMetaData") return std::nullopt;
      return std::string(kTable);
    };
    StrMeta::Init();
  }
  void TearDown() override {
    StrMeta::resourceLoader = nullptr;
    StrMeta::SetLang(0);
  }
};

TEST_F(StrMetaTest, KoreanOnlyFor23) {
  ASSERT_TRUE(StrMeta::IsLoaded());
  struct Case {
    int lang;
    const char* text;
  };
  // 23 selects Korean; the other numbers tried, 0 and 1 included, give English.
  for (auto c : {Case{23, "확인"}, Case{10, "Confirm"}, Case{0, "Confirm"}, Case{1, "Confirm"}}) {
    StrMeta::SetLang(c.lang);
    EXPECT_EQ(StrMeta::Get("CONFIRM"), c.text) << c.lang;
  }
  StrMeta::SetLang(10);
  EXPECT_EQ(StrMeta::Get("TWO_LINES"), "first\nsecond");
  // An empty cell gives empty text: neither the Korean text nor "No Data" takes its place.
  EXPECT_EQ(StrMeta::Get("KOR_ONLY"), "");
}

TEST_F(StrMetaTest, MissingIdsAndReload) {
  slog::Capture log;
  EXPECT_EQ(StrMeta::Get("confirm"), "No Data");  // ids are exact
  EXPECT_TRUE(log.Contains("[StrMeta] Not Found ID = confirm"));
  StrMeta::Init();
  EXPECT_EQ(StrMeta::Get("CONFIRM"), "Confirm");
  // Empty text counts as no table. Init then drops the rows loaded before, so a known id is no
  // longer found.
  StrMeta::resourceLoader = [](std::string_view) -> std::optional<std::string> { return std::string(); };
  StrMeta::Init();
  EXPECT_FALSE(StrMeta::IsLoaded());
  EXPECT_EQ(StrMeta::Get("CONFIRM"), "No Data");
  EXPECT_TRUE(log.Contains("[CSV] NULL ERR. stringMetaData"));
}

}  // namespace
