/*
 * Checks that Pref stores a default the first time a key is read and from then on answers from the
 * store. The tests look at the raw text through prefs as well, because a read can write.
 */
#include "client/data/pref.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/prefs/paths.h"
#include "platform/prefs/store.h"
#include "tests/support/temp_data_root.h"

namespace fs = std::filesystem;

namespace {

using PrefTest = TempDataRootTest;

TEST_F(PrefTest, BoolSeedsDefaultOnFirstReadAndKeepsIt) {
  EXPECT_TRUE(Pref::GetBool("Sound", true));
  EXPECT_EQ(prefs::GetString("Sound"), "True");
  // The opposite default shows that the answer now comes from the stored "True".
  EXPECT_TRUE(Pref::GetBool("Sound", false));
}

TEST_F(PrefTest, StoredBoolTextIsReadLooselyOrRepaired) {
  // storedAfter is compared after the read: unreadable text is overwritten, while readable text
  // keeps its exact spelling.
  struct Case {
    const char* stored;
    bool defaultValue;
    bool expected;
    const char* storedAfter;
  };
  const Case cases[] = {
      {"yes", true, true, "True"},        // unreadable: replaced by the default
      {"yes", false, false, "False"},
      {"  fAlSe ", true, false, "  fAlSe "},  // any case, blanks allowed, left as stored
      {"TRUE", false, true, "TRUE"},
  };
  for (const auto& c : cases) {
    prefs::SetString("BGM", c.stored);
    EXPECT_EQ(Pref::GetBool("BGM", c.defaultValue), c.expected) << c.stored;
    EXPECT_EQ(prefs::GetString("BGM"), c.storedAfter) << c.stored;
  }
}

TEST_F(PrefTest, SwitchesFlipStoredValues) {
  // With nothing stored, the switch starts from the default: 1 becomes 0. The second call flips
  // the stored 0, not the default.
  Pref::SwitchInt("EMOTICON_ALLOW", 1);
  EXPECT_EQ(prefs::GetInt("EMOTICON_ALLOW"), 0);
  Pref::SwitchInt("EMOTICON_ALLOW", 1);
  EXPECT_EQ(prefs::GetInt("EMOTICON_ALLOW"), 1);
  Pref::SwitchBool("Vibe", true);
  EXPECT_FALSE(Pref::GetBool("Vibe", true));
  EXPECT_EQ(Pref::GetInt("PREF_LANGUAGE", 23), 23);
  EXPECT_TRUE(Pref::HasKey("PREF_LANGUAGE"));
  // The first GetInt stored 23, so the new default of 10 has no effect.
  EXPECT_EQ(Pref::GetInt("PREF_LANGUAGE", 10), 23);
}

}  // namespace
