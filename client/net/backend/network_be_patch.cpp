// Chart listing, the comparison with the local patch list, downloads and loading.
#include <nlohmann/json.hpp>

#include "client/data/const.h"
#include "client/data/csv_serializer.h"
#include "client/data/debugb.h"
#include "client/data/file_manager.h"
#include "client/data/meta_data_manager.h"
#include "client/data/str_meta.h"
#include "client/net/backend/chart_names.h"
#include "client/net/backend/kept_chart.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/backend/row_cells.h"
#include "platform/backend/client.h"
#include "platform/prefs/atomic_file.h"
#include "platform/task/cancellation.h"
#include "platform/task/waits.h"

using backend::Json;
using backend_detail::CellInt;
using backend_detail::CellText;

namespace {

// Separator and qualifier must match what SavePatchData wrote. With no text qualifier a comma
// inside a value would be read as a new column, which is why SavePatchData refuses such values.
CsvSerializer<PatchData> PatchCsv() {
  CsvSerializer<PatchData> csv;
  csv.Separator = ',';
  csv.UseLineNumbers = false;
  csv.UseTextQualifier = false;
  return csv;
}

// Returns a pointer into the list, or null when the name is absent. It stays valid only until the
// list grows or is reassigned, so callers that append take the address again with back().
PatchData* Find(std::vector<PatchData>& list, const std::string& chartName) {
  for (auto& e : list)
    if (e.chartName == chartName) return &e;
  return nullptr;
}

PatchData DefaultPatchData(int32_t num, const std::string& chartName, const std::string& fileId) {
  PatchData p;
  p.num = num;
  p.chartName = chartName;
  p.fileId = fileId;
  return p;
}

}  // namespace

// Starts only from None, so a finished or running patch needs ResetPatchState first. Clearing
// forcedThisPatch_ here gives each patch its own forced download; the ForceDownload state does not
// pass through here, so the flag survives within one patch.
void NetworkBEManager::StartPatch() {
  if (patchState_ != PatchState::None) return;
  patchTotalSize_ = 0;
  patchSize_ = 0;
  forcedThisPatch_ = false;
  patchState_ = PatchState::Init;
}

// Acceptance counts only while a download is waiting for it. A second call finds StartDownload or
// a later state and does nothing, so the list is not downloaded twice.
void NetworkBEManager::AcceptDownload() {
  if (patchState_ == PatchState::WaitDownload) patchState_ = PatchState::StartDownload;
}

// Maps the states that begin work to their step. WaitDownload starts nothing because
// AcceptDownload moves it on, and Downloading is moved on by the end action of the download chain.
void NetworkBEManager::OnStatePatch(PatchState state) {
  switch (state) {
    case PatchState::Init: return InitChartList();
    case PatchState::Check: return CheckPatch(false);
    case PatchState::StartDownload: return StartDownload();
    case PatchState::EndDownload: return StartLoadCharts(false).Forget();
    case PatchState::ForceDownload: return CheckPatch(true);
    default: return;
  }
}

void NetworkBEManager::InitChartList() {
  dictChart_.clear();
  chartOrder_.clear();
  client_->GetChartList([this](const backend::Result& r) {
    if (!r.IsSuccess()) return RaiseError("InitChartList", r);
    for (const Json& row : r.FlatRows()) {
      const std::string name = CellText(row, "chartName");
      const std::string fileId = CellText(row, "selectedChartFileId");
      const auto known = KnownChartName(name);
      // Unknown names, entries without a file id and repeats are skipped, so the first entry for a
      // name wins. dictChart_ and chartOrder_ therefore hold the same names, each once.
      if (!known || fileId.empty() || dictChart_.count(std::string(*known))) {
        Debugb::Warn("[net] chart list entry skipped: '" + name + "'");
        continue;
      }
      dictChart_[std::string(*known)] = fileId;
      // The map sorts by name, so this vector is what keeps the order in which the service listed
      // the charts.
      chartOrder_.emplace_back(*known);
    }
    patchState_ = PatchState::Check;
  });
}

// The handler is called on success and on failure, and after this method has returned. A refused
// request also goes through the error path first; an unlisted chart is only logged.
void NetworkBEManager::GetChartData(const std::string& chartName, std::function<void(const backend::Result&)> handler) {
  auto it = dictChart_.find(chartName);
  if (it == dictChart_.end()) {
    // Nothing to read: the caller takes its unreadable-chart branch in the next poll.
    Debugb::Warn("[net] the chart list names no " + chartName);
    return client_->PostToMain([handler] { handler(backend::Result::LocalFailure("NoSuchChart", "not listed")); });
  }
  client_->GetChartContents(it->second, [this, handler](const backend::Result& r) {
    if (!r.IsSuccess()) RaiseError("GetChartData", r);
    handler(r);
  });
}

// Compares the service's file ids with the local list and fills patchList_ with what must be
// fetched. With force, charts that are already current are queued too. Either way a non-empty
// result ends in WaitDownload and needs AcceptDownload.
void NetworkBEManager::CheckPatch(bool force) {
  localPatchList_ = LoadPatchData();
  patchList_.clear();
  GetChartData(PATCH_DATA_KEY, [this, force](const backend::Result& r) {
    if (!r.IsSuccess()) {
      int32_t n = 1;
      // Without the PatchData chart there are no sizes or versions to report, so every listed
      // chart is queued, whatever the local list says.
      for (const auto& name : chartOrder_) patchList_.push_back(DefaultPatchData(n++, name, dictChart_[name]));
      patchState_ = PatchState::WaitDownload;
      return;
    }
    std::vector<PatchData> server;
    for (const Json& row : r.FlatRows()) {
      PatchData p;
      p.chartName = CellText(row, "chartName");
      p.versionCode = CellInt(row, "versionCode");
      p.size = CellInt(row, "size");
      server.push_back(std::move(p));
    }
    int32_t total = 0;
    for (const auto& name : chartOrder_) {
      const std::string& fileId = dictChart_[name];
      PatchData serverEntry;
      if (PatchData* s = Find(server, name)) serverEntry = *s;
      PatchData* local = Find(localPatchList_, name);
      if (!local) {
        // A chart new to this device gets a placeholder with file id "0", numbered by the list's
        // current length: with three entries present it becomes number 3. The append may move the
        // elements, so the pointer is taken again afterwards.
        localPatchList_.push_back(DefaultPatchData(static_cast<int32_t>(localPatchList_.size()), name, "0"));
        local = &localPatchList_.back();
      }
      // Only the file id decides whether a chart is current; versionCode and size are carried
      // along as information. For example, local "12" against listed "12" is skipped, while "12"
      // against "15" is queued.
      if (!force && local->fileId == fileId) continue;
      PatchData pending = DefaultPatchData(local->num, name, fileId);
      pending.size = serverEntry.size;
      // The recorded version is one above the service's value, so 4 is stored as 5.
      pending.versionCode = serverEntry.versionCode + 1;
      total += pending.size;
      patchList_.push_back(pending);
    }
    if (patchList_.empty()) {
      patchState_ = PatchState::EndDownload;
    } else {
      patchTotalSize_ = total;
      patchState_ = PatchState::WaitDownload;
    }
  });
}

void NetworkBEManager::StartDownload() {
  patchState_ = PatchState::Downloading;
  DownloadChart(patchList_, 0, [this] { patchState_ = PatchState::EndDownload; });
}

// Downloads one chart, records it and calls itself for the next index, so requests never overlap.
// endAction runs only once the index passes the end, which also covers an empty list.
void NetworkBEManager::DownloadChart(std::vector<PatchData> list, size_t index, std::function<void()> endAction) {
  if (index >= list.size()) return endAction();
  // A copy, because the list is moved into the callback and a reference into it would not last.
  const PatchData entry = list[index];
  SaveChart(entry.chartName, entry.fileId, [this, list = std::move(list), index, endAction, entry](bool ok) mutable {
    // SaveChart has already raised the error. The chain stops here, but charts finished earlier
    // are in the saved list, so a later unforced check does not fetch them again.
    if (!ok) return;
    patchSize_ += entry.size;
    PatchData* local = Find(localPatchList_, entry.chartName);
    if (!local) {
      localPatchList_.push_back(DefaultPatchData(static_cast<int32_t>(localPatchList_.size()), entry.chartName, "0"));
      local = &localPatchList_.back();
    }
    local->fileId = entry.fileId;
    local->size = entry.size;
    local->versionCode = entry.versionCode;
    // Saved after each chart and only after its download succeeded, so an interruption loses at
    // most the record of the chart in progress.
    if (!SavePatchData(localPatchList_)) return RaiseError("SavePatchData", "patchdata.csv could not be written");
    DownloadChart(std::move(list), index + 1, std::move(endAction));
  });
}

void NetworkBEManager::SaveChart(const std::string& chartName, const std::string& fileId,
                                 std::function<void(bool)> handler) {
  // This file id is answered as success at once, with no request.
  if (fileId == "True") return handler(true);
  client_->DownloadChart(fileId, chartName, [this, handler](const backend::Result& r) {
    if (!r.IsSuccess()) RaiseError("SaveChart", r);
    handler(r.IsSuccess());
  });
}

// A missing file yields an empty list, which makes CheckPatch treat each listed chart as new.
std::vector<PatchData> NetworkBEManager::LoadPatchData() {
  std::vector<PatchData> list;
  auto text = prefs::ReadFile(FileManager::GetSavePath(Const::PATCH_PATH));
  if (!text) return list;
  try {
    for (auto& e : PatchCsv().Deserialize(*text)) {
      if (!KnownChartName(e.chartName)) {
        Debugb::Warn("[net] patchdata.csv: unknown chart '" + e.chartName + "' dropped");
        continue;
      }
      list.push_back(std::move(e));
    }
  } catch (const InvalidCsvFormatException& e) {
    Debugb::Warn(std::string("[net] patchdata.csv unreadable, starting over: ") + e.what());
    // Drops entries already taken over, so a damaged file never leaves a partial list.
    list.clear();
  }
  return list;
}

bool NetworkBEManager::SavePatchData(const std::vector<PatchData>& list) {
  for (const auto& e : list) {
    if (e.chartName.find_first_of(",\n\r") != std::string::npos || e.fileId.find_first_of(",\n\r") != std::string::npos) {
      Debugb::Error("[net] patchdata.csv: refused an entry with a separator in it");
      return false;
    }
  }
  try {
    FileManager::WriteToFile(FileManager::GetSavePath(Const::PATCH_PATH), PatchCsv().Serialize(list));
    return true;
  } catch (const FileManager::IoError& e) {
    Debugb::Error(std::string("[net] patchdata.csv: ") + e.what());
    return false;
  }
}

std::string NetworkBEManager::LoadChart(const std::string& chartName) const {
  const auto known = KnownChartName(chartName);
  return known ? client_->LoadLocalChartText(std::string(*known)) : std::string();
}

// False means the chart has no usable local copy, which makes StartLoadCharts force a download.
bool NetworkBEManager::PushChartData(const std::string& chartName) {
  const std::string text = LoadChart(chartName);
  if (text.empty()) return false;
  // Without the meta data manager nothing can be loaded, so the text is only checked to be valid
  // JSON. The false argument makes the parser return a discarded value instead of throwing.
  if (!Meta()) return !nlohmann::json::parse(text, nullptr, false).is_discarded();
  const auto result = LoadKeptChart(*Meta(), chartName, text);
  if (!result) return false;
  // A chart that has no loader still counts as success; it is just left out of loadedCharts_.
  if (*result != MetaDataManager::LoadResult::NoLoader) loadedCharts_.push_back(chartName);
  return true;
}

task::Task<void> NetworkBEManager::StartLoadCharts(bool isLanguageChange) {
  patchState_ = PatchState::Loading;
  // From here the progress pair counts charts, not download sizes as during Downloading.
  patchTotalSize_ = static_cast<int32_t>(localPatchList_.size());
  patchSize_ = 0;
  loadedCharts_.clear();
  co_await task::Delay(0.001, this);
  // The loop suspends between charts, and CheckPatch may replace localPatchList_ meanwhile; the
  // copy keeps the iteration valid.
  const std::vector<PatchData> entries = localPatchList_;
  const bool korean = StrMeta::GetLang() == Const::LANG_KOREAN;
  for (const auto& entry : entries) {
    const std::string& name = entry.chartName;
    const bool eng = name.find("Eng") != std::string::npos;
    const bool kor = name.find("Kor") != std::string::npos;
    // After a language change only charts whose name contains Eng or Kor are loaded again.
    if (isLanguageChange && !eng && !kor) continue;
    if (name == PATCH_DATA_KEY) continue;
    // Korean skips the Eng charts and any other language skips the Kor ones. Names with neither
    // part load in both cases.
    if (korean ? eng : kor) continue;
    ++patchSize_;
    if (!PushChartData(name)) {
      // One forced download per patch, and this pass ends here, so the patch ends in one
      // EndLoad (after the forced download's own loading pass).
      if (forcedThisPatch_) {
        RaiseError("StartLoadCharts", "the chart " + name + " has no local copy after a forced download");
        co_return;
      }
      forcedThisPatch_ = true;
      patchState_ = PatchState::ForceDownload;
      co_return;
    }
    co_await task::Delay(0.001, this);
  }
  co_await task::Delay(0.001, this);
  patchState_ = PatchState::EndLoad;
}
