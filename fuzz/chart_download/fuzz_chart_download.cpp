// A chart download from the service to the chart holder's rows: the first line names the
// chart, the rest is the service's reply body. The reply becomes the kept file's text, which
// is then loaded as the game loads a kept chart. Any input must end in rows, a refusal or a
// logged skip, never a crash or an exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/data/meta_data_manager.h"
#include "client/net/backend/kept_chart.h"
#include "platform/backend/chart_file.h"
#include "platform/backend/result.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string name = newline == std::string::npos ? "CardMetaEng" : input.substr(0, newline);
  const std::string body = newline == std::string::npos ? input : input.substr(newline + 1);
  const backend::Result reply = backend::Result::FromReply(200, body);
  if (!reply.IsSuccess()) return 0;
  const std::string kept = backend::ChartFileText(reply);
  MetaDataManager meta;
  (void)LoadKeptChart(meta, name, kept);
  // A patch loads a chart again over what an earlier one left.
  (void)LoadKeptChart(meta, name, kept);
  return 0;
}
