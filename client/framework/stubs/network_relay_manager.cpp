/*
 * Resets the match state and owns the relay connection. Init creates the client and registers a
 * log target with it, after which the pump from Awake services it each frame while the component
 * is active.
 */
#include "client/framework/stubs/network_relay_manager.h"

#include "platform/log/log.h"
#include "platform/relay/callbacks.h"
#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"

namespace {

// Reports the connection in the log until the matchmaking subsystem takes the callbacks over.
class ConnectionLog final : public relay::Callbacks {
 public:
  void OnConnectedToMaster() override { slog::Info("[net] relay connected"); }
  void OnDisconnected(relay::DisconnectCause cause) override {
    slog::Info(std::string("[net] relay disconnected: ") + relay::ToString(cause));
  }
};

ConnectionLog& Log() {
  static ConnectionLog log;
  return log;
}

}  // namespace

NetworkRelayManager::NetworkRelayManager() = default;

NetworkRelayManager::~NetworkRelayManager() {
  // The log target is a function-level static that outlives this manager, so it is taken off the
  // client before the client is destroyed.
  if (client_) client_->RemoveCallbackTarget(&Log());
}

void NetworkRelayManager::Init() {
  matchState = StateMatchType::None;
  errorText.clear();
  IsTraining = IsGameEnd = IsSolo = IsAIAutoMatch = IsMatching = false;
  ++initCount;
  // An existing client is kept, so a repeated Init clears the flags without dropping the
  // connection.
  if (client_ || endpoint.port == 0) return;
  client_ = std::make_unique<relay::Client>(relay::MakeEnetTransport(endpoint.host, endpoint.port));
  client_->AddCallbackTarget(&Log());
  if (!client_->Connect(endpoint.app_id, "Player")) slog::Warn("[net] relay connect refused");
}

void NetworkRelayManager::Awake() {
  pump_ = engine::FrameHook(engine::Phase::Network, [this] {
    if (client_ && IsActiveAndEnabled()) client_->Service();
  });
}
