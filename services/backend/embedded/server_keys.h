#pragma once
// The embedded server's own keys ("backend-server.json", mode 0600): the application id and
// signature key its clients use, and one Ed25519 pair per sign-in stand-in. Made once per data
// folder, so nothing secret is built into the program and every installation has its own.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

struct ServerKeys {
  std::string app_id;
  std::string signature_key;
  // Federation kind -> key pair as hex.
  std::map<std::string, std::string> public_keys;
  std::map<std::string, std::string> secret_keys;
};

// Fresh keys for every federation kind the stand-ins offer.
ServerKeys MakeServerKeys();
// Nullopt (with the reason) unless the text holds complete, well-formed keys.
std::optional<ServerKeys> ParseServerKeys(std::string_view text, std::string* why);
std::string DumpServerKeys(const ServerKeys& keys);

}  // namespace backend
