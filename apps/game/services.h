#pragma once
// Finds or starts the services a client needs. With no relay address the game starts the relay
// program beside it (skylatch-relay) on the loopback port of its settings, as a process that
// outlives this window while another game plays through it; a second game on the same machine
// finds that relay there and uses it, so two windows meet. With no backend settings file the
// game starts a backend inside its own process, its data under the player's folder.
#include <filesystem>
#include <memory>
#include <string>

#include "services/backend/embedded/embedded_backend.h"
#include "services/relay/embedded/embedded_relay.h"

struct ServiceOptions {
  std::string relay_address;           // "host:port"; empty: embedded relay
  std::string relay_app_id;            // empty: SKYLATCH_RELAY_APP_ID, then the settings file
  int relay_port = -1;                 // embedded relay port; -1: the settings file's
  std::string backend_settings_file;   // client settings of a running backend; empty: embedded
};

class GameServices {
 public:
  // Resolves the endpoints and hands them to the relay and backend managers. False (with a
  // message) when a given setting is unusable; a service that cannot start is only logged so
  // the game still opens.
  bool Start(const ServiceOptions& options, const std::filesystem::path& content_root,
             const std::filesystem::path& data_root, std::string* error);
  void Stop();
  // What the player should be told about the embedded backend's start ("" when nothing).
  std::string Notice() const { return backend_ ? backend_->Notice() : std::string(); }

 private:
  bool StartRelay(const ServiceOptions& options, const std::filesystem::path& content_root,
                  const std::filesystem::path& data_root, std::string* error);
  bool StartBackend(const ServiceOptions& options, const std::filesystem::path& content_root,
                    const std::filesystem::path& data_root, std::string* error);

  std::unique_ptr<relay::EmbeddedRelay> relay_;
  std::unique_ptr<backend::EmbeddedBackend> backend_;
};

// "host:port" with a port of 1..65535; false otherwise.
bool ParseHostPort(const std::string& text, std::string* host, uint16_t* port);
