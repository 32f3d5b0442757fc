/*
 * Each cell goes out as a JSON string, numbers included, because Row maps text to text; a test
 * that needs a cell of another JSON type parses raw JSON instead.
 */
#pragma once
// Builds chart JSON in the chart service's form for tests: {"rows":[{"col":"text",...}]}.
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

using Row = std::map<std::string, std::string>;

// An empty list still gives a "rows" array, so the result is a chart with no rows, not a malformed
// one.
inline nlohmann::json Chart(std::initializer_list<Row> rows) {
  nlohmann::json chart = {{"rows", nlohmann::json::array()}};
  for (const auto& row : rows) {
    nlohmann::json r = nlohmann::json::object();
    for (const auto& [k, v] : row) r[k] = v;
    chart["rows"].push_back(r);
  }
  return chart;
}

// The level cell is "0" even for rows marked LEVEL; the name follows the number, so 21001001 is
// named card21001001.
inline Row CardRow(std::string num, std::string used = "DEFAULT", std::string thema = "Ellie",
                   std::string kind = "Thema", std::string skills = "") {
  return Row{{"used", used}, {"num", num}, {"name", "card" + num}, {"cardKindType", kind},
             {"cardCategory", "Creature"}, {"grade", "Rare"}, {"level", "0"}, {"skills", skills},
             {"fieldType", "Creature"}, {"firewallType", "Water"}, {"thema", thema}};
}

// The cover cell holds two paths split by a comma: number 4 gives "cover/t4,cover/d4", and the
// dice cover is the second.
inline Row CharacterRow(std::string num, std::string used, std::string races, std::string thema,
                        std::string skills = "") {
  return Row{{"used", used}, {"num", num}, {"races", races}, {"thema", thema}, {"skills", skills},
             {"spriteName", "s" + num}, {"cardCoverPath", "cover/t" + num + ",cover/d" + num}};
}
