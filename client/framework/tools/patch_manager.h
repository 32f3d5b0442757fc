#pragma once
// The asset-bundle patcher of the build tools: plain web downloads of chart texts. Nothing in
// the running game starts it (charts are patched by the backend client, assets by the asset
// manager); it builds and its requests are real, cancellable HTTP GETs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/web_request.h"
#include "platform/engine/component.h"
#include "platform/rx/reactive_property.h"
#include "platform/task/cancellation.h"
#include "platform/task/task.h"

namespace ABFactory {

enum class PatchState : int32_t {
  None = 0,
  Init,
  CheckVersion,
  CheckVersionFail,
  NeedAppUpdate,
  DownloadPatchList,
  DownloadPatchListFail,
  ComparePatchList,
  NeedPatch,
  NoNeedPatch,
  CheckStorage,
  NotEnoughStorage,
  WaitUserConfirm,
  DownloadStart,
  Downloading,
  DownloadRetry,
  DownloadFail,
  DownloadCancel,
  DownloadComplete,
  VerifyFiles,
  VerifyFail,
  SaveFiles,
  SaveFail,
  LoadBundles,
  LoadBundlesFail,
  CleanUp,
  Error,
  Complete,
};

class PatchModel {
 public:
  std::string ErrorMsg;
  int64_t PrevDownloadSize = 0;
  int64_t FileDownLoadSize = 0;
  rx::ReactiveProperty<float> DownloadProgress{0.0f};
  rx::ReactiveProperty<int64_t> NowDownLoadSize{0};
  rx::ReactiveProperty<PatchState> State{PatchState::None};

  // Sets the progress to 0 and waits for a GET of the address. A cancelled token fails it
  // with task::OperationCanceled (the request is aborted). A request that reports an error
  // is dropped: the result is null and ErrorMsg says why.
  task::Task<std::shared_ptr<backend::WebRequest>> TaskWebRequestAsync(std::string address,
                                                                       task::CancellationToken token);
  // The body text of that request; nothing when it failed.
  task::Task<std::optional<std::string>> TaskDownloadTextAsync(std::string address, task::CancellationToken token);
};

class PatchManager : public engine::Component {
 public:
  const char* TypeName() const override { return "PatchManager"; }

  static inline std::string URL_SERVER;  // read by nothing

  std::unique_ptr<task::CancellationTokenSource> m_CTS = std::make_unique<task::CancellationTokenSource>();
  std::unique_ptr<PatchModel> patchModel = std::make_unique<PatchModel>();
  std::string TargetPlatform;
  // Where the chart texts are served from ("http://host:port" or a folder); default the
  // documents folder's "StreamingAssets".
  std::string StreamingAssetsPath;

  PatchManager();
  std::string GetMetaUrl(const std::string& name) const { return StreamingAssetsPath + "/data/" + name + ".tsv"; }
  void SetPlatform(std::string platform) { TargetPlatform = std::move(platform); }
  // Downloads the "stringMetaData" text and hands it to the card chart's text loader.
  // False when the download failed or no chart store exists.
  task::Task<bool> DownloadStringMetaData();
  // Cancels the downloads in flight and drops the model.
  void Destroy();

 protected:
  void OnDestroy() override { Destroy(); }
};

}  // namespace ABFactory

// The patcher's screen: nothing to do per frame.
class PatchView : public engine::Component {
 public:
  const char* TypeName() const override { return "PatchView"; }
};
