#pragma once
// Loads a folder of chart files (<ChartName>.json) through the chart store, as the backend
// client does with its downloaded charts: only the variants of the current language, the
// patch list itself skipped. Used by the content tools, tests and benchmarks.
#include <filesystem>
#include <string>
#include <vector>

#include "client/data/meta_data_manager.h"

struct ChartFileResult {
  std::string chartName;
  MetaDataManager::LoadResult result = MetaDataManager::LoadResult::Loaded;
  std::string error;  // unreadable file or chart error
};

// Whether a chart of that name is loaded for the language (23 Korean, else English).
bool ChartMatchesLanguage(std::string_view chartName, int lang);

std::vector<ChartFileResult> LoadChartFolder(MetaDataManager& meta, const std::filesystem::path& folder, int lang);
