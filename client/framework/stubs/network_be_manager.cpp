/*
 * Creates the backend client from the static settings and drives it from the frame loop. Awake
 * registers the pump whether or not a client exists, so each tick checks for one; both static
 * inputs must be set before Init.
 */
#include "client/framework/stubs/network_be_manager.h"

#include "client/data/chart_folder.h"
#include "client/data/str_meta.h"
#include "client/framework/debugb.h"
#include "client/framework/facade_manager.h"
#include "platform/backend/client.h"
#include "platform/engine/scheduler.h"

// Defined here because destroying the unique_ptr needs the complete backend::Client, which the
// header only forward-declares.
NetworkBEManager::NetworkBEManager() = default;
NetworkBEManager::~NetworkBEManager() = default;

void NetworkBEManager::Awake() {
  pump_ = engine::FrameHook(engine::Phase::Network, [this] {
    if (client_ && IsActiveAndEnabled()) client_->Poll();
  });
}

void NetworkBEManager::Init(FailureHandler handler) {
  handler_ = std::move(handler);
  initialized_ = true;
  if (clientSettings && !client_) {
    client_ = std::make_unique<backend::Client>();
    if (client_->Initialize(*clientSettings)) {
      Debugb::Log("[net] backend client ready on ", clientSettings->host, ":", clientSettings->port);
    } else {
      Debugb::LogWarning("[net] backend client did not initialise");
      // A null client_ keeps Client() from handing out a failed one and lets a later Init try
      // again.
      client_.reset();
    }
  }
  if (localChartFolder.empty()) return;
  engine::Scheduler::Main().Add(this, [] {
    // The folder and language are read when this runs, not at Init.
    if (!FacadeManager::Meta) return false;
    for (const auto& r : LoadChartFolder(*FacadeManager::Meta, localChartFolder, StrMeta::GetLang()))
      if (r.result != MetaDataManager::LoadResult::Loaded)
        Debugb::LogWarning("[net] local chart ", r.chartName, " not loaded: ", r.error);
    return false;
  });
}
