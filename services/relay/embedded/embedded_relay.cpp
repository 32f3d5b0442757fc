#include "services/relay/embedded/embedded_relay.h"

#include <chrono>

#include "platform/log/log.h"
#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "services/relay/relay_host.h"

namespace relay {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

// Signs in to whatever holds the port; a relay of our application answers with a welcome.
class Probe : public Callbacks {
 public:
  void OnConnectedToMaster() override { welcomed = true; }
  void OnDisconnected(DisconnectCause c) override { cause = c; }
  bool welcomed = false;
  DisconnectCause cause = DisconnectCause::None;
};

}  // namespace

const char* ToString(EmbeddedRelay::Status status) {
  switch (status) {
    case EmbeddedRelay::Status::Stopped: return "stopped";
    case EmbeddedRelay::Status::Started: return "started";
    case EmbeddedRelay::Status::FoundExisting: return "found existing";
    case EmbeddedRelay::Status::Failed: return "failed";
  }
  return "?";
}

EmbeddedRelay::EmbeddedRelay() = default;
EmbeddedRelay::~EmbeddedRelay() { Stop(); }

EmbeddedRelay::Status EmbeddedRelay::Start(const EmbeddedRelayOptions& options, std::string* message) {
  std::string scratch;
  if (!message) message = &scratch;
  if (status_ == Status::Started) {
    *message = "already running";
    return status_;
  }
  relay_server::Settings settings;
  settings.bind = kLoopback;
  settings.port = options.port;
  settings.app_id = options.app_id;
  settings.player_timeout_ms = options.player_timeout_ms;
  settings.max_message_bytes = options.max_message_bytes;
  settings.rate_limit_per_second = options.rate_limit_per_second;
  std::string error;
  if (!relay_server::ValidateSettings(settings, &error)) {
    *message = error;
    return status_ = Status::Failed;
  }

  host_ = relay_server::RelayHost::Create(settings, &error);
  if (host_) {
    port_ = host_->Port();
    stop_ = false;
    thread_ = std::thread([this] { host_->Run(stop_); });
    *message = "relay started on 127.0.0.1:" + std::to_string(port_);
    slog::Info("[relay] embedded " + *message);
    return status_ = Status::Started;
  }

  // The port is taken: is it a relay of this application?
  Client probe_client(MakeEnetTransport(kLoopback, options.port, options.probe_timeout_ms),
                      ClientOptions{{}, options.probe_timeout_ms, 16});
  Probe probe;
  probe_client.AddCallbackTarget(&probe);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.probe_timeout_ms);
  if (probe_client.Connect(options.app_id, "relay-probe")) {
    while (!probe.welcomed && probe.cause == DisconnectCause::None &&
           std::chrono::steady_clock::now() < until) {
      probe_client.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  probe_client.Disconnect();
  if (probe.welcomed) {
    port_ = options.port;
    *message = "found a relay on 127.0.0.1:" + std::to_string(port_);
    slog::Info("[relay] embedded: " + *message);
    return status_ = Status::FoundExisting;
  }
  *message = probe.cause == DisconnectCause::InvalidAppId
                 ? "port " + std::to_string(options.port) + " holds a relay of another application"
                 : error + " and no relay answers there";
  slog::Warn("[relay] embedded relay not started: " + *message);
  return status_ = Status::Failed;
}

void EmbeddedRelay::Stop() {
  if (thread_.joinable()) {
    stop_ = true;
    thread_.join();  // Run() shuts the host down before it returns
  }
  host_.reset();
  if (status_ == Status::Started) status_ = Status::Stopped;
}

}  // namespace relay
