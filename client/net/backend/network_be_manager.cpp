/*
 * Owns the backend client, its analytics client and the sign-in providers, and exposes their
 * progress as observables. Init builds these parts and registers the manager as account writer.
 * From then on requests go out through the client, and a hook in the network phase of each frame
 * polls it so that completions run there. Those completions change plain fields such as
 * loginState_ and isBusy_, which the Observe methods watch. Failures passed to RaiseError are
 * logged and handed to the handler given to Init.
 */
#include "client/net/backend/network_be_manager.h"

#include <charconv>
#include <exception>

#include "client/data/debugb.h"
#include "client/data/meta_data_manager.h"
#include "client/framework/data_facade.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/bound.h"
#include "platform/backend/analytics_client.h"
#include "platform/backend/client.h"
#include "platform/rx/watch.h"

namespace backend_detail {

// The whole text must be one number: "401" gives 401, while "40x", an empty text and a value too
// large for int give 0.
int StatusNumber(const std::string& status) {
  int value = 0;
  const char* end = status.data() + status.size();
  auto [ptr, ec] = std::from_chars(status.data(), end, value);
  return ec == std::errc() && ptr == end && !status.empty() ? value : 0;
}

}  // namespace backend_detail

NetworkBEManager::NetworkBEManager() = default;
// Defined here, where the headers of the owned client types are included, because deleting them
// needs their full definitions.
NetworkBEManager::~NetworkBEManager() = default;

void NetworkBEManager::Init(ErrorHandler errorHandler) {
  m_Error = std::move(errorHandler);
  retryCount_ = 0;
  // The client comes first: the analytics client and both providers are built on a reference to
  // it.
  client_ = std::make_unique<backend::Client>();
  analytics_ = std::make_unique<backend::AnalyticsClient>(*client_);
  InitFacebook();
  InitGoogle();
  ObservePatchState().Subscribe([this](const PatchState& state) { OnStatePatch(state); }).AddTo(this);
  isInit_ = clientSettings && client_->Initialize(*clientSettings);
  // Without a usable client every request still answers (with a failure) from the poll, so
  // no caller waits for ever.
  if (!isInit_) Debugb::Warn("[net] backend client did not initialise; requests will fail");
  DataFacade::SetAccountWriter(this);
}

// Completions apply at one fixed point of the frame, after input and before any Update.
void NetworkBEManager::Awake() {
  pump_ = engine::FrameHook(engine::Phase::Network, [this] {
    // While the component is inactive nothing is polled, so completions wait until it is enabled
    // again.
    if (!client_ || !IsActiveAndEnabled()) return;
    // An exception from a completion is logged here and does not leave the frame hook.
    try {
      client_->Poll();
    } catch (const std::exception& e) {
      Debugb::Error(std::string("[net] backend poll: ") + e.what());
    }
  });
}

void NetworkBEManager::OnDestroy() {
  // DataFacade was given a pointer to this object in Init and must not keep it after the object is
  // gone.
  DataFacade::SetAccountWriter(nullptr);
}

// Each observable reads its field through a getter, so code that changes a field simply assigns it
// and has nobody to notify.
rx::Observable<bool> NetworkBEManager::ObservableInit() {
  return rx::Watch(this, [this] { return isInit_; });
}
rx::Observable<bool> NetworkBEManager::ObservableBusy() {
  return rx::Watch(this, [this] { return isBusy_; });
}
rx::Observable<LoginState> NetworkBEManager::ObserveLoginState() {
  return rx::Watch(this, [this] { return loginState_; });
}
rx::Observable<PatchState> NetworkBEManager::ObservePatchState() {
  return rx::Watch(this, [this] { return patchState_; });
}
rx::Observable<int32_t> NetworkBEManager::ObservePatchSize() {
  return rx::Watch(this, [this] { return patchSize_; });
}
rx::Observable<std::string> NetworkBEManager::ObserveNoticeMsg() {
  return rx::Watch(this, [this] { return noticeMsg_; });
}
rx::Observable<std::string> NetworkBEManager::ObserveNoticeName() {
  return rx::Watch(this, [this] { return noticeMsgName_; });
}

// Empty when no client settings are given, so callers must check before using it as a file.
std::filesystem::path NetworkBEManager::GetBackEndDataPath() const {
  return clientSettings ? clientSettings->data_dir / "backend.dat" : std::filesystem::path();
}

void NetworkBEManager::GetFucntionList() { Debugb::Info("[net] the service offers no server functions"); }

void NetworkBEManager::RaiseError(const std::string& operation, const backend::Result& result) {
  RaiseError(operation, result.ToString());
}

void NetworkBEManager::RaiseError(const std::string& operation, const std::string& reply) {
  Debugb::Info("[net] " + operation + " failed: " + reply);
  // The handler is optional; without one the failure is only logged.
  if (m_Error) m_Error(operation, reply);
}

MetaDataManager* NetworkBEManager::Meta() const { return FacadeManager::Meta; }
