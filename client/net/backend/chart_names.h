#pragma once
// The charts the game knows. A chart name from the service becomes a file name or a loader
// name only through this fixed table: a name outside it is never used for either.
#include <optional>
#include <string_view>

// The table's own spelling of the name, or none when the game does not know the chart.
std::optional<std::string_view> KnownChartName(std::string_view name);
