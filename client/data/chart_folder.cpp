/*
 * Feeds the .json files of one folder to the chart store. Paths are gathered and sorted, names
 * that do not fit the language are dropped, and each remaining file is parsed and loaded under its
 * stem as chart name. A file that cannot be read or parsed yields a Failed result and the loop
 * goes on.
 */
#include "client/data/chart_folder.h"

#include <algorithm>

#include "client/data/const.h"
#include "platform/prefs/atomic_file.h"

bool ChartMatchesLanguage(std::string_view chartName, int lang) {
  if (chartName == "PatchData") return false;
  std::string_view other = lang == Const::LANG_KOREAN ? "Eng" : "Kor";
  // A name with neither tag passes for both languages; for Korean, a name containing "Eng" is
  // dropped.
  return chartName.find(other) == std::string_view::npos;
}

std::vector<ChartFileResult> LoadChartFolder(MetaDataManager& meta, const std::filesystem::path& folder, int lang) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration order is unspecified; sorting makes the load order repeatable.
  std::sort(files.begin(), files.end());
  std::vector<ChartFileResult> results;
  for (const auto& file : files) {
    ChartFileResult r;
    r.chartName = file.stem().string();
    if (!ChartMatchesLanguage(r.chartName, lang)) continue;
    auto text = prefs::ReadFile(file);
    nlohmann::json chart = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || chart.is_discarded()) {
      r.result = MetaDataManager::LoadResult::Failed;
      r.error = "unreadable JSON";
    } else {
      std::string captured;
      auto previous = meta.GetFailureHandler();
      // The handler refers to locals of this block, so the previous one is put back before they go
      // away.
      meta.SetFailureHandler([&captured, &previous](const std::string& op, const std::string& reply) {
        captured = reply;
        if (previous) previous(op, reply);
      });
      r.result = meta.LoadChartByName(r.chartName, chart);
      r.error = captured;
      meta.SetFailureHandler(previous);
    }
    results.push_back(std::move(r));
  }
  return results;
}
