#pragma once
// Publishes the chart files of a folder (NAME.json, {"rows":[{"column":"text",...}]}) to the
// chart store and regenerates the "PatchData" chart that lists them.
#include <filesystem>
#include <string>

#include "services/backend/store.h"

namespace backend_server {

inline constexpr const char* kPatchDataChart = "PatchData";

struct PublishReport {
  int published = 0;  // new content
  int unchanged = 0;
  int refused = 0;    // bad name or bad rows (logged)
};

PublishReport PublishCharts(Store& store, const std::filesystem::path& dir);

// Publishes one chart's rows (every cell text). False with a reason when they are not.
bool PublishChartRows(Store& store, const std::string& name, const Json& chart, bool* changed,
                      std::string* why);
// Rebuilds "PatchData" from every other published chart.
void PublishPatchData(Store& store);

// The file id of a chart's content: 16 decimal digits from a hash of name and rows, so the same
// content keeps its id across databases (never "0" or "True").
std::string ChartFileId(const std::string& name, const std::string& rows_text);

}  // namespace backend_server
