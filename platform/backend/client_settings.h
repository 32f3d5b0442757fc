#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/crypto_util.h"

namespace backend {

// A second place this device's guest identity is kept (the game's credential store, the local
// server's record of the device), so that a damaged or lost "backend.dat" loses no account:
// `read` gives the kept key (nothing when none), `write` keeps one ("" forgets it).
struct GuestKeyCopy {
  std::function<std::optional<std::string>()> read;
  std::function<bool(const std::string&)> write;
};

struct ClientSettings {
  std::string host = "127.0.0.1";
  int port = 0;
  // Both in the service's form: lowercase UUID (8-4-4-4-12) followed by four digits.
  std::string app_id;
  std::string signature_key;
  double timeout_seconds = 100.0;      // asynchronous calls
  double sync_timeout_seconds = 5.0;   // calls that block the frame
  // Connections are kept open and reused; one idle this long is closed instead (below the
  // server's keep_alive_ms, so the server never closes one just as it is reused).
  double idle_seconds = 4.0;
  int max_idle_connections = 4;
  // HTTPS to a server that serves TLS, verified against this PEM file of trusted
  // certificates (empty: the system's).
  bool use_tls = false;
  std::string tls_ca_file;
  // Where the client keeps its device state ("backend.dat": guest identity and session
  // token, mode 0600) and the downloaded charts ("charts/"). Empty keeps both in memory only.
  std::filesystem::path data_dir;
  std::vector<GuestKeyCopy> guest_key_copies;
};

}  // namespace backend
