#pragma once
// A kept chart file (the text a chart download left, platform/backend/chart_file.h) turned
// into the chart holder's rows. Apart from the manager, so any text can be checked on it.
#include <optional>
#include <string>

#include "client/data/meta_data_manager.h"

// None when the chart is not one the game knows or the text is not JSON; otherwise what the
// chart's loader made of it.
std::optional<MetaDataManager::LoadResult> LoadKeptChart(MetaDataManager& meta, const std::string& chartName,
                                                         const std::string& text);
