#pragma once
// The shipped content with some cells of its configuration chart replaced, for a whole-program
// run that must reach its outcome soon: every other file and folder links to the shipped one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Makes `root`/content from `shipped` with each {key, value} configuration cell set; a key the
// chart does not hold fails the test.
inline std::filesystem::path ContentWithConfig(const std::filesystem::path& root, const std::filesystem::path& shipped,
                                               const std::vector<std::pair<std::string, std::string>>& cells) {
  namespace fs = std::filesystem;
  const fs::path content = root / "content";
  fs::create_directories(content / "charts");
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.path().filename() != "charts") fs::create_directory_symlink(e.path(), content / e.path().filename());
  for (const auto& e : fs::directory_iterator(shipped / "charts"))
    if (e.path().filename() != "ConfigMeta.json") fs::create_symlink(e.path(), content / "charts" / e.path().filename());
  std::ifstream in(shipped / "charts" / "ConfigMeta.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string config = text.str();
  for (const auto& [key, value] : cells) {
    const std::regex row("\\{\"num\":\"" + key + "\",\"text\":\"[^\"]*\"\\}");
    EXPECT_TRUE(std::regex_search(config, row)) << key;
    config = std::regex_replace(config, row, "{\"num\":\"" + key + "\",\"text\":\"" + value + "\"}");
  }
  std::ofstream(content / "charts" / "ConfigMeta.json") << config;
  return content;
}

}  // namespace e2e
