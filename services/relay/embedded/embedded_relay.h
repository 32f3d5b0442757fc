#pragma once
// A relay inside the game process, for when no relay address is configured. It binds a
// loopback port; when that port is already held by a relay of the same application (another
// game window on this machine), nothing starts and the game connects to that one instead, so
// two windows meet in one relay.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace relay_server {
class RelayHost;
}

namespace relay {

struct EmbeddedRelayOptions {
  uint16_t port = 27150;             // 0 picks a free port
  std::string app_id;                // required; the game's configured application id
  uint32_t player_timeout_ms = 10000;
  uint32_t max_message_bytes = 16384;
  uint32_t rate_limit_per_second = 200;
  uint32_t probe_timeout_ms = 1500;  // how long to wait for an existing relay to answer
};

class EmbeddedRelay {
 public:
  enum class Status { Stopped, Started, FoundExisting, Failed };

  EmbeddedRelay();
  ~EmbeddedRelay();  // stops a relay it started
  EmbeddedRelay(const EmbeddedRelay&) = delete;
  EmbeddedRelay& operator=(const EmbeddedRelay&) = delete;

  // Starts the relay on 127.0.0.1:port on its own thread (Started), or finds a relay of the
  // same application already there (FoundExisting), or fails with a reason in *message.
  Status Start(const EmbeddedRelayOptions& options, std::string* message = nullptr);
  // Tells the clients the relay shuts down and stops the thread. Safe to call twice.
  void Stop();

  Status GetStatus() const { return status_; }
  // The port to connect to (also when an existing relay was found).
  uint16_t Port() const { return port_; }

 private:
  Status status_ = Status::Stopped;
  uint16_t port_ = 0;
  std::unique_ptr<relay_server::RelayHost> host_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

const char* ToString(EmbeddedRelay::Status status);

}  // namespace relay
