#pragma once
// The backend service started inside the game's own process, for when no backend address is
// configured: loopback only, a free port, its database and keys in the given data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/client_settings.h"
#include "platform/backend/sign_in_provider.h"

namespace backend {

struct EmbeddedOptions {
  std::filesystem::path data_dir;    // database "backend.db" and keys "backend-server.json"
  std::filesystem::path charts_dir;  // the bundled content/charts, published when none are
  // "interactive" (default), "moderate" or "min" (tests).
  std::string password_cost = "interactive";
};

class EmbeddedBackend {
 public:
  EmbeddedBackend();
  ~EmbeddedBackend();
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

  // Blocks until the server listens. False (logged) when it cannot start.
  bool Start(const EmbeddedOptions& options);
  void Stop();
  bool IsRunning() const;
  int Port() const;
  // What the player should be told about the last Start, in their words ("" when all was
  // well): a damaged save set aside, keys that had to be made anew.
  const std::string& Notice() const;

  // Settings for a client of this server; `client_data_dir` is the client's own folder. The
  // server keeps a record of the client's guest identity in its own folder, so a damaged
  // client file loses no account.
  ClientSettings MakeClientSettings(const std::filesystem::path& client_data_dir) const;
  // Settings for a sign-in stand-in whose tokens this server accepts.
  ProviderSettings MakeProviderSettings(ProviderKind kind,
                                        const std::filesystem::path& data_dir) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
