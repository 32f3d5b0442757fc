/*
 * Flattens a chart reply into JSON text whose cells are all strings, ready to be kept on disk.
 */
#include "platform/backend/chart_file.h"

namespace backend {

std::string ChartFileText(const Result& reply) {
  Json rows = Json::array();
  for (const auto& row : reply.FlatRows()) {
    if (!row.is_object()) continue;
    Json r = Json::object();
    // Text is taken unquoted; 12 becomes "12" and null becomes "null".
    for (const auto& [k, v] : row.items()) r[k] = v.is_string() ? v.get<std::string>() : v.dump();
    rows.push_back(std::move(r));
  }
  Json chart = Json::object();
  chart["rows"] = std::move(rows);
  return chart.dump();
}

}  // namespace backend
