/*
 * Checks where FileManager places files and what a write leaves behind on success and on failure.
 * Each test works under the temporary root_ of its fixture.
 */
#include "client/data/file_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/prefs/atomic_file.h"
#include "platform/prefs/paths.h"
#include "tests/support/temp_data_root.h"

namespace fs = std::filesystem;

namespace {

using FileManagerTest = TempDataRootTest;

TEST_F(FileManagerTest, SavePathIsDataFolderUnderDocuments) {
  EXPECT_EQ(FileManager::GetSavePath("account.json"), root_.string() + "/data/account.json");
  EXPECT_EQ(FileManager::PathForDocumentsFile("VersionInfo.txt"), (root_ / "VersionInfo.txt").string());
  EXPECT_EQ(FileManager::PathCombine("a/b", "c.txt"), "a/b/c.txt");
}

// The first write has to create the data folder. The second is shorter, so any bytes kept from the
// first would show after "{}".
TEST_F(FileManagerTest, WriteCreatesFolderAndShorterTextLeavesNoTail) {
  std::string path = FileManager::GetSavePath("account.json");
  FileManager::WriteToFile(path, "{\"Id\":\"a-long-identifier\"}");
  FileManager::WriteToFile(path, "{}");
  EXPECT_EQ(prefs::ReadFile(path), "{}");
}

TEST_F(FileManagerTest, WriteErrorReachesCallerAndKeepsOldFile) {
  std::string path = FileManager::GetSavePath("account.json");
  FileManager::WriteToFile(path, "old");
  // Without write permission no new file can be made in the folder; read and execute stay so the
  // old file can still be read.
  fs::permissions(root_ / "data", fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not stop the superuser, so the write would succeed there and the check is
  // skipped.
  bool root_user = ::geteuid() == 0;
  if (!root_user) {
    EXPECT_THROW(FileManager::WriteToFile(path, "new"), FileManager::IoError);
    EXPECT_EQ(prefs::ReadFile(path), "old");
  }
  // Restored so that the folder can be written to and cleaned up again.
  fs::permissions(root_ / "data", fs::perms::owner_all);
  // A path whose parent is a file cannot be created at all.
  EXPECT_THROW(FileManager::WriteToFile(path + "/child", "x"), FileManager::IoError);
}

}  // namespace
