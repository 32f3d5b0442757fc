/*
 * Fetches a chart text and passes it to the card chart. The manager builds the address and lends
 * its cancel token; the model runs the request and waits for it across frames. A failed request
 * travels back as null and then as an empty optional, whereas a cancel travels as an exception.
 * Destroy drops both the token source and the model, and later downloads then return false at
 * once.
 */
#include "client/framework/tools/patch_manager.h"

#include <functional>

#include "client/data/card_meta_data.h"
#include "client/data/file_manager.h"
#include "client/data/meta_data_manager.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "platform/task/waits.h"

namespace ABFactory {

task::Task<std::shared_ptr<backend::WebRequest>> PatchModel::TaskWebRequestAsync(std::string address,
                                                                                 task::CancellationToken token) {
  DownloadProgress.SetValue(0.0f);
  token.ThrowIfCancellationRequested();
  std::shared_ptr<backend::WebRequest> request = backend::WebRequest::Get(address);
  auto done = [request] { return request->IsDone(); };  // owns the request: named (task/waits.h)
  try {
    co_await task::WaitUntil(done, engine::Lifetime::Process(), token);
  } catch (const task::OperationCanceled&) {
    // The waiter is leaving, so the transfer is stopped before the cancel is passed on to the
    // caller.
    request->Abort();
    throw;
  }
  if (request->HasError()) {
    ErrorMsg = request->Error();
    Debugb::LogWarning("[patch] ", address, " : ", ErrorMsg);
    co_return nullptr;
  }
  co_return request;
}

task::Task<std::optional<std::string>> PatchModel::TaskDownloadTextAsync(std::string address,
                                                                        task::CancellationToken token) {
  auto request = co_await TaskWebRequestAsync(std::move(address), std::move(token));
  if (!request) co_return std::nullopt;
  co_return request->Body();
}

PatchManager::PatchManager() : StreamingAssetsPath(FileManager::PathForDocumentsFile("") + "/StreamingAssets") {}

task::Task<bool> PatchManager::DownloadStringMetaData() {
  if (!patchModel || !m_CTS) co_return false;
  engine::Weak<PatchManager> self(this);
  auto text = co_await patchModel->TaskDownloadTextAsync(GetMetaUrl("stringMetaData"), m_CTS->Token());
  // The manager can be destroyed during the wait, so the handle is tested before the text is used.
  if (!self.Get() || !text) co_return false;
  if (!FacadeManager::Meta || !FacadeManager::Meta->Card) {
    Debugb::LogWarning("[patch] no card chart for the downloaded text");
    co_return false;
  }
  FacadeManager::Meta->Card->DownloadMeta(*text);
  co_return true;
}

void PatchManager::Destroy() {
  // Cancelling comes before the resets so that a waiting request is told to stop. On a second call
  // m_CTS is null and nothing happens, which lets OnDestroy follow an explicit Destroy.
  if (m_CTS) m_CTS->Cancel();
  m_CTS.reset();
  patchModel.reset();
}

}  // namespace ABFactory
