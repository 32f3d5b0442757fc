// The chart row decoder on arbitrary input: the first line names the chart (and so the
// loader), the rest is the chart JSON. Any input must end in a load, a refusal or a logged
// skip, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/data/meta_data_manager.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string name = newline == std::string::npos ? "CardMetaKor" : input.substr(0, newline);
  std::string body = newline == std::string::npos ? input : input.substr(newline + 1);
  auto chart = nlohmann::json::parse(body, nullptr, false);
  if (chart.is_discarded()) return 0;
  MetaDataManager meta;
  meta.LoadChartByName(name, chart);
  // A second load over the first exercises the replace and append paths.
  meta.LoadChartByName(name, chart);
  return 0;
}
