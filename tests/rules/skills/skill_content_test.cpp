// The content set uses every skill style that has an effect on at least one playable card,
// in both languages' charts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "client/data/enum_names.h"
#include "client/rules/skills/skill_model.h"

namespace {

// A file that can't be opened is recorded as a failure but yields an empty array, so the test goes
// on without a parse exception. The content directory comes from the environment, else it is
// relative to the working directory.
nlohmann::json Chart(const std::string& name) {
  const char* dir = std::getenv("SKYLATCH_CONTENT_DIR");
  std::ifstream in(std::string(dir ? dir : "content") + "/charts/" + name + ".json");
  EXPECT_TRUE(in.good()) << name;
  return in.good() ? nlohmann::json::parse(in)["rows"] : nlohmann::json::array();
}

// The styles of each skill type that do something in some hook.
std::set<int> Range(int from, int to, std::set<int> except = {}) {
  // Both ends are included: Range(1, 15, {2, 6}) gives 13 styles.
  std::set<int> s;
  for (int i = from; i <= to; ++i)
    if (!except.count(i)) s.insert(i);
  return s;
}
const std::map<std::string, std::set<int>>& StylesWithEffect() {
  static const std::map<std::string, std::set<int>> styles = {
      {"Element", Range(4, 14)},
      {"Tool", Range(1, 11)},
      {"Creature", Range(1, 10)},
      {"Treasure", Range(1, 15, {2, 6})},
      {"Event", Range(1, 46, {8, 9, 14, 15, 36, 46})},
      {"Trap", {1, 4}},
      {"Core", Range(0, 10)},
      {"ElementEvent", {1, 2, 3, 5}},
      {"CreaturePassive", Range(1, 12)},
      {"ToolEvent", Range(1, 5)},
      {"ActiveTrap", {1, 4}},
      {"KeepEvent", Range(1, 10)},
  };
  return styles;
}

// The parameter is the language suffix of the chart names, such as Eng in SkillMetaEng.
class SkillContentTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SkillContentTest, EveryStyleWithAnEffectIsOnAPlayableCard) {
  std::map<std::string, std::pair<std::string, int>> rows;  // skill num -> (type, style)
  for (const auto& r : Chart("SkillMeta" + GetParam()))
    rows[r["num"].get<std::string>()] = {r["skillType"].get<std::string>(), std::stoi(r["style"].get<std::string>())};
  std::map<std::string, std::set<int>> used;
  for (const auto& c : Chart("CardMeta" + GetParam())) {
    const std::string state = c["used"].get<std::string>();
    // Only level 0 cards that are in use count, so a style found solely on other cards is reported
    // as missing.
    if (c["level"].get<std::string>() != "0" || state == "FALSE" || state == "REMOVE") continue;
    std::string list = c["skills"].get<std::string>();
    size_t at = 0;
    while (at < list.size()) {
      size_t comma = list.find(',', at);
      std::string id = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      // Blanks are cut from both ends: " 12 " becomes "12 " and then "12". An id of blanks alone
      // becomes empty, which is allowed, since npos + 1 is 0 and the second erase starts at the
      // beginning.
      id.erase(0, id.find_first_not_of(' '));
      id.erase(id.find_last_not_of(' ') + 1);
      auto row = rows.find(id);
      EXPECT_TRUE(id.empty() || row != rows.end()) << "card " << c["num"] << " names no skill row " << id;
      if (row != rows.end()) used[row->second.first].insert(row->second.second);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
  // Looking up used[type] also adds an empty entry for a type that no card has, so the loop below
  // checks the class of each type in the table as well.
  for (const auto& [type, styles] : StylesWithEffect())
    for (int style : styles) EXPECT_TRUE(used[type].count(style)) << type << " style " << style << " is on no card";
  // Every type the content uses has its class in the table.
  for (const auto& [type, styles] : used) {
    auto t = EnumFromName<SkillType>(type);
    ASSERT_TRUE(t.has_value()) << type;
    if (*t != SkillType::None) {
      EXPECT_NE(SkillModel::Create(*t), nullptr) << type;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SkillContentTest, ::testing::Values("Eng", "Kor"));

}  // namespace
