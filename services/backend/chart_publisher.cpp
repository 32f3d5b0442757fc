/*
 * Checks chart files, gives each chart an id derived from its content and writes it to the store.
 * PublishCharts walks a folder in sorted order and passes each parsed file to PublishChartRows,
 * which validates, hashes and stores it. PublishPatchData comes last because it lists the ids and
 * versions the store holds by then, and it publishes its own list through the same path.
 */
#include "services/backend/chart_publisher.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/backend/crypto_util.h"
#include "platform/log/log.h"
#include "services/backend/service.h"

namespace backend_server {
namespace {

// Explicit ASCII ranges keep the answer independent of the locale. Dots, slashes and spaces are
// refused, and so is a newline, which ChartFileId relies on as its separator.
bool IsChartName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Stops at the first bad cell and names its column. An empty rows array passes, and rows need not
// share the same columns.
bool RowsAreText(const Json& chart, std::string* why) {
  if (!chart.is_object() || !chart.contains("rows") || !chart["rows"].is_array()) {
    *why = "not {\"rows\":[...]}";
    return false;
  }
  for (const auto& row : chart["rows"]) {
    if (!row.is_object()) {
      *why = "a row is not an object";
      return false;
    }
    for (const auto& [k, v] : row.items()) {
      if (!v.is_string()) {
        *why = "cell " + k + " is not text";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::string ChartFileId(const std::string& name, const std::string& rows_text) {
  backend::EnsureSodium();
  crypto_generichash_state st;
  crypto_generichash_init(&st, nullptr, 0, crypto_generichash_BYTES_MIN);
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(name.data()), name.size());
  // The separator keeps name and rows apart: without it, "ab" with "c" would hash the same as "a"
  // with "bc".
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>("\n"), 1);
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(rows_text.data()),
                            rows_text.size());
  unsigned char h[crypto_generichash_BYTES_MIN];
  crypto_generichash_final(&st, h, sizeof h);
  uint64_t v = 0;
  // Packs the first eight hash bytes with the highest first, so the number does not depend on the
  // machine's byte order.
  for (int i = 0; i < 8; ++i) v = (v << 8) | h[i];
  // The remainder is at most 8999999999999999, so the sum runs from 1000000000000000 to
  // 9999999999999999 and has 16 digits every time.
  return std::to_string(v % 9000000000000000ULL + 1000000000000000ULL);
}

bool PublishChartRows(Store& store, const std::string& name, const Json& chart, bool* changed,
                      std::string* why) {
  if (!IsChartName(name)) {
    *why = "chart name must be letters, digits and '_'";
    return false;
  }
  if (!RowsAreText(chart, why)) return false;
  const Json& rows = chart["rows"];
  // The id comes from the re-serialized rows, so different spacing in the source file does not
  // change it.
  const std::string text = rows.dump();
  const std::string id = ChartFileId(name, text);
  // Stays empty for a chart not yet in the store, which therefore counts as changed.
  std::string before;
  for (const auto& e : store.Charts()) {
    if (e.name == name) before = e.file_id;
  }
  const int64_t size = static_cast<int64_t>(Json{{"rows", rows}}.dump().size());
  store.PublishChart(name, id, rows, size, NowMs());
  if (changed) *changed = before != id;
  return true;
}

void PublishPatchData(Store& store) {
  Json rows = Json::array();
  int num = 0;
  for (const auto& e : store.Charts()) {
    // Listing itself would make its content depend on its own previous id. Skipping before the
    // counter moves keeps num consecutive from 1.
    if (e.name == kPatchDataChart) continue;
    Json row = Json::object();
    row["num"] = std::to_string(++num);
    row["chartName"] = e.name;
    row["fileId"] = e.file_id;
    row["versionCode"] = std::to_string(e.version);
    row["size"] = std::to_string(e.size);
    rows.push_back(std::move(row));
  }
  std::string why;
  PublishChartRows(store, kPatchDataChart, Json{{"rows", rows}}, nullptr, &why);
}

PublishReport PublishCharts(Store& store, const std::filesystem::path& dir) {
  PublishReport report;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) slog::Warn("[backend] cannot read chart folder " + dir.string());
  // Directory order is unspecified; sorting makes runs publish and log in the same order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    if (name == kPatchDataChart) {
      slog::Warn("[backend] PatchData is generated; file ignored");
      ++report.refused;
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value, which the checks below turn
    // into a refusal so the other files still go through.
    Json chart = Json::parse(ss.str(), nullptr, false);
    bool changed = false;
    std::string why;
    if (chart.is_discarded()) why = "not JSON";
    if (chart.is_discarded() || !PublishChartRows(store, name, chart, &changed, &why)) {
      slog::Warn("[backend] chart " + file.filename().string() + " refused: " + why);
      ++report.refused;
      continue;
    }
    changed ? ++report.published : ++report.unchanged;
  }
  PublishPatchData(store);
  return report;
}

}  // namespace backend_server
