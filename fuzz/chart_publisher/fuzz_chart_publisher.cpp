// The chart publisher's input: a chart file of the folder it publishes (the first byte picks
// the file's name, the rest is its content). Each file is published or refused; a published
// chart reads back as its rows, and the generated "PatchData" lists it with its file id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_file.h"
#include "platform/log/log.h"
#include "services/backend/chart_publisher.h"
#include "services/backend/sqlite_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static backend_server::SqliteStore* store = [] {
    slog::SetLevel(slog::Level::Off);
    return new backend_server::SqliteStore(":memory:");
  }();
  if (size == 0) return 0;
  static const char* const kNames[] = {"CardMeta", "Fuzz_Chart1", "PatchData", "bad-name", "x"};
  const std::string name = kNames[data[0] % 5];
  const auto dir = fuzz::ScratchDir() / "charts";
  std::filesystem::remove_all(dir);
  fuzz::WriteInput(dir / (name + ".json"), data + 1, size - 1);
  const auto report = backend_server::PublishCharts(*store, dir);
  if (report.published + report.unchanged + report.refused != 1) std::abort();
  std::string file_id, patch_id;
  for (const auto& e : store->Charts()) {
    if (e.name == name) file_id = e.file_id;
    if (e.name == backend_server::kPatchDataChart) patch_id = e.file_id;
  }
  if (patch_id.empty()) std::abort();
  if (report.refused == 1) return 0;
  const auto rows = store->ChartFile(file_id);
  if (file_id.empty() || !rows || !rows->is_array()) std::abort();
  const auto patch = store->ChartFile(patch_id);
  bool listed = false;
  for (const auto& row : *patch) listed = listed || (row.value("chartName", "") == name && row.value("fileId", "") == file_id);
  if (!listed) std::abort();
  return 0;
}
