#pragma once
// A test whose app data folder is a fresh temporary folder, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/paths.h"

class TempDataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "skylatch_test_XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    prefs::SetDataRoot(root_);
  }
  void TearDown() override {
    prefs::SetDataRoot({});
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};
