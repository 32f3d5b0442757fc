#pragma once
// The relay a game uses when no relay address is configured, on a loopback port. When that port
// is already held by a relay of the same application (another game window on this machine),
// nothing starts and the game connects to that one instead, so two windows meet in one relay.
// Otherwise, given the relay program, the game starts it as a process of its own that outlives
// the window (another window may still be playing through it) and stops once no game has been
// connected for a while; without the program (or when it cannot start) the relay runs on a
// thread of the game process.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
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
  // The relay as its own process: the program (empty: on a thread here), how long it stays
  // without any game connected, and where its log lines go.
  std::filesystem::path relay_program;
  uint32_t exit_when_idle_seconds = 30;
  std::filesystem::path relay_log;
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
  // Before a game connects: a relay process (this game's or another's) that stopped since,
  // having had no game for a while, is started again. True when a relay is there.
  bool EnsureRunning(std::string* message = nullptr);
  // Stops a relay running on a thread here (telling its clients first); a relay process is
  // left to the games still using it. Safe to call twice.
  void Stop();

  Status GetStatus() const { return status_; }
  // The port to connect to (also when an existing relay was found).
  uint16_t Port() const { return port_; }
  // The relay process this game started, -1 when none.
  pid_t ProcessId() const { return process_; }

 private:
  // A relay of this application answering at the port: FoundExisting, else Failed.
  Status Probe(const std::string& bind_error, std::string* message);

  Status status_ = Status::Stopped;
  EmbeddedRelayOptions options_;
  uint16_t port_ = 0;
  pid_t process_ = -1;
  std::unique_ptr<relay_server::RelayHost> host_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

const char* ToString(EmbeddedRelay::Status status);

}  // namespace relay
