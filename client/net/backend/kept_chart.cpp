/*
 * Checks a chart's name, parses its text and passes both to the chart holder's loader.
 */
#include "client/net/backend/kept_chart.h"

#include <nlohmann/json.hpp>

#include "client/data/debugb.h"
#include "client/net/backend/chart_names.h"

std::optional<MetaDataManager::LoadResult> LoadKeptChart(MetaDataManager& meta, const std::string& chartName,
                                                         const std::string& text) {
  const auto known = KnownChartName(chartName);
  if (!known) return std::nullopt;
  // The false argument turns exceptions off: bad text yields a discarded value, tested below, so a
  // damaged file cannot throw out of here.
  const nlohmann::json chart = nlohmann::json::parse(text, nullptr, false);
  if (chart.is_discarded()) {
    Debugb::Warn("[net] the kept chart " + chartName + " is not JSON");
    return std::nullopt;
  }
  return meta.LoadChartByName(*known, chart);
}
