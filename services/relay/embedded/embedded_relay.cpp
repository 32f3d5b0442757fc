/*
 * Gives the game a relay on the loopback address: as a separate process, on a thread here, or one
 * that already answers at the port. Start chooses between them and turns to Probe when the port
 * cannot be had; Probe signs in as a client to tell a relay of the same application from anything
 * else. The options and port are kept, so that EnsureRunning can repeat the start once a relay
 * process has gone.
 */
#include "services/relay/embedded/embedded_relay.h"

#include <chrono>

#include "platform/log/log.h"
#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "services/relay/embedded/relay_process.h"
#include "services/relay/relay_host.h"

namespace relay {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

// Signs in to whatever holds the port; a relay of our application answers with a welcome.
class ProbeEvents : public Callbacks {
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
// A std::thread destroyed while still joinable ends the program, so the thread must be joined
// first.
EmbeddedRelay::~EmbeddedRelay() { Stop(); }

EmbeddedRelay::Status EmbeddedRelay::Start(const EmbeddedRelayOptions& options, std::string* message) {
  std::string scratch;
  if (!message) message = &scratch;
  // Only a relay on a thread here ends the call early. One started as a process does not, which
  // lets EnsureRunning come through here to bring back a process that has stopped.
  if (status_ == Status::Started && thread_.joinable()) {
    *message = "already running";
    return status_;
  }
  // Stored before anything can fail, because Probe reads options_. EnsureRunning passes options_
  // itself, which makes this a harmless self-assignment.
  options_ = options;
  process_ = -1;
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

  // Port 0 goes to the thread below, where the host can be asked which port it got.
  if (!options.relay_program.empty() && options.port != 0) {
    if (!LoopbackUdpPortFree(options.port)) return Probe("the port is taken", message);
    RelayProcessOptions p;
    p.program = options.relay_program;
    p.port = options.port;
    p.app_id = options.app_id;
    p.exit_when_idle_seconds = options.exit_when_idle_seconds;
    p.log_file = options.relay_log;
    const pid_t pid = StartRelayProcess(p, &error);
    if (pid > 0) {
      process_ = pid;
      port_ = options.port;
      *message = "relay started on 127.0.0.1:" + std::to_string(port_) + " as its own process " +
                 std::to_string(pid);
      slog::Info("[relay] embedded " + *message);
      return status_ = Status::Started;
    }
    // Another game's relay may have taken the port meanwhile.
    if (!LoopbackUdpPortFree(options.port)) return Probe(error, message);
    slog::Warn("[relay] " + error + "; the relay runs inside this game instead");
  }

  host_ = relay_server::RelayHost::Create(settings, &error);
  if (host_) {
    port_ = host_->Port();
    // An earlier Stop leaves the flag set, so it must be cleared before the new thread starts to
    // look at it.
    stop_ = false;
    thread_ = std::thread([this] { host_->Run(stop_); });
    *message = "relay started on 127.0.0.1:" + std::to_string(port_);
    slog::Info("[relay] embedded " + *message);
    return status_ = Status::Started;
  }
  return Probe(error, message);
}

EmbeddedRelay::Status EmbeddedRelay::Probe(const std::string& bind_error, std::string* message) {
  // The port is taken: is it a relay of this application?
  const EmbeddedRelayOptions& options = options_;
  Client probe_client(MakeEnetTransport(kLoopback, options.port, options.probe_timeout_ms),
                      ClientOptions{{}, options.probe_timeout_ms, 16});
  ProbeEvents probe;
  probe_client.AddCallbackTarget(&probe);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.probe_timeout_ms);
  if (probe_client.Connect(options.app_id, "relay-probe")) {
    // Ends on a welcome, on a disconnect with any cause, or at the deadline, so a port whose
    // holder never answers costs about probe_timeout_ms.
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
                 : bind_error + " and no relay answers there";
  slog::Warn("[relay] embedded relay not started: " + *message);
  return status_ = Status::Failed;
}

bool EmbeddedRelay::EnsureRunning(std::string* message) {
  if (thread_.joinable()) return true;
  // After Stop or a failed start nothing is started from here; that takes a new call of Start.
  if (status_ != Status::Started && status_ != Status::FoundExisting) return false;
  // A relay process holds the port while it runs; one that stopped is started again.
  if (!LoopbackUdpPortFree(port_)) return true;
  slog::Info("[relay] the relay stopped meanwhile: starting it again");
  const Status again = Start(options_, message);
  return again == Status::Started || again == Status::FoundExisting;
}

// The thread uses host_, so it is joined before the host is released. A relay process gets no
// signal, yet the status still becomes Stopped; FoundExisting and Failed are left as they are.
void EmbeddedRelay::Stop() {
  if (thread_.joinable()) {
    stop_ = true;
    thread_.join();  // Run() shuts the host down before it returns
  }
  host_.reset();
  if (status_ == Status::Started) status_ = Status::Stopped;
}

}  // namespace relay
