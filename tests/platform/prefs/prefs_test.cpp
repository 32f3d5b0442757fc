/*
 * Exercises saved preferences, the credentials kept apart from them and the atomic file writing,
 * using real files below a temporary root. Reload is the means of proving persistence: what is
 * read after it has to come from disk. The data root is state shared by the process, so tests that
 * point it elsewhere set it back to `root_` before they end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/credentials.h"
#include "platform/prefs/paths.h"
#include "platform/prefs/store.h"
#include "tests/support/temp_data_root.h"

namespace fs = std::filesystem;

namespace {

using PrefsTest = TempDataRootTest;

// The marker keeps a file that cannot be read distinct from an empty one.
std::string Slurp(const fs::path& p) { return prefs::ReadFile(p).value_or("<missing>"); }

TEST_F(PrefsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  // Neither folder exists yet, so the write has to create both.
  fs::path file = root_ / "sub" / "folder" / "a.txt";
  ASSERT_TRUE(prefs::WriteFileAtomic(file, "a much longer first text"));
  // Shorter on purpose: writing over the old bytes in place would leave the tail of the first text
  // behind.
  ASSERT_TRUE(prefs::WriteFileAtomic(file, "short"));
  EXPECT_EQ(Slurp(file), "short");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    (void)e;
    ++entries;
  }
  // A temporary file left beside the target would make this 2.
  EXPECT_EQ(entries, 1);
}

TEST_F(PrefsTest, AtomicWriteKeepsOldFileWhenTargetCannotBeReplaced) {
  fs::path dir_as_target = root_ / "taken";
  // A file cannot be renamed over a directory, and the child keeps the directory from being
  // removed as an empty one.
  fs::create_directories(dir_as_target / "child");
  auto result = prefs::WriteFileAtomic(dir_as_target, "text");
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(fs::is_directory(dir_as_target / "child"));
}

TEST_F(PrefsTest, ValuesPersistAcrossReloadInTheirOwnForm) {
  prefs::SetString("BGM", "True");
  prefs::SetInt("PREF_LANGUAGE", 23);
  prefs::Reload();
  EXPECT_EQ(prefs::GetString("BGM"), "True");
  EXPECT_EQ(prefs::GetInt("PREF_LANGUAGE"), 23);
  // One form per key: reading the other form gives nothing.
  EXPECT_FALSE(prefs::GetInt("BGM").has_value());
  EXPECT_FALSE(prefs::GetString("PREF_LANGUAGE").has_value());
  EXPECT_TRUE(prefs::HasKey("BGM"));
  prefs::DeleteKey("BGM");
  prefs::Reload();
  EXPECT_FALSE(prefs::HasKey("BGM"));
  EXPECT_TRUE(prefs::HasKey("PREF_LANGUAGE"));
  prefs::DeleteAll();
  EXPECT_FALSE(prefs::HasKey("PREF_LANGUAGE"));
}

TEST_F(PrefsTest, CorruptFileStartsEmptyWithWarning) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // reload.
  std::ofstream(prefs::PreferencesFile()) << "{not json";
  prefs::Reload();
  // Capturing starts after Reload, so the warning has to come from the first lookup, when the file
  // is actually read.
  slog::Capture log;
  EXPECT_FALSE(prefs::HasKey("x"));
  EXPECT_TRUE(log.Contains("[prefs]"));
  prefs::SetInt("x", 1);  // the store recovers by rewriting the file
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("x"), 1);
}

TEST_F(PrefsTest, SwitchingRootSwitchesStore) {
  prefs::SetInt("k", 5);
  fs::path other = root_ / "other";
  prefs::SetDataRoot(other);
  EXPECT_FALSE(prefs::HasKey("k"));
  prefs::SetDataRoot(root_);
  EXPECT_EQ(prefs::GetInt("k"), 5);
}

TEST_F(PrefsTest, DefaultRootFollowsXdgDataHome) {
  prefs::SetDataRoot({});
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/some/where", 1);
  EXPECT_EQ(prefs::DataRoot(), fs::path("/some/where/skylatch"));
  // A variable that was unset is removed again, not left empty. The check above is an EXPECT, so
  // this restore runs even when it fails.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  prefs::SetDataRoot(root_);
  EXPECT_EQ(prefs::DataRoot(), root_);
}

TEST_F(PrefsTest, CredentialsAreUserOnlyAndSeparateFromPreferences) {
  // Capturing begins before the value is stored, so the later search covers whatever Set and Get
  // log.
  slog::Capture log;
  ASSERT_TRUE(prefs::credentials::Set("password", "s3cret!"));
  EXPECT_EQ(prefs::credentials::Get("password"), "s3cret!");
  struct stat st {};
  ASSERT_EQ(::stat(prefs::CredentialsFile().c_str(), &st), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(prefs::HasKey("password"));
  EXPECT_EQ(log.Text().find("s3cret!"), std::string::npos);
  ASSERT_TRUE(prefs::credentials::Erase("password"));
  EXPECT_FALSE(prefs::credentials::Get("password").has_value());
}

}  // namespace
