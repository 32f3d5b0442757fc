#pragma once
// Settings of a relay server. The application id is never built in: it comes from the command
// line, the environment or a config file, and the server refuses to start without one.
//
// Sources, later ones winning:
//   1. the config file: --config FILE, else $SKYLATCH_RELAY_CONFIG, else
//      $XDG_CONFIG_HOME/skylatch/relay.json (~/.config/skylatch/relay.json) when it exists;
//      a JSON object with any of the keys below;
//   2. the environment: SKYLATCH_RELAY_APP_ID, SKYLATCH_RELAY_PORT;
//   3. the command line: --port N --bind ADDR --app-id ID --player-timeout-ms N
//      --max-message-bytes N --rate-limit N --max-peers N --max-rooms N
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relay_server {

struct Settings {
  uint16_t port = 27150;                 // "port"; 0 picks a free port (printed at start)
  std::string bind = "127.0.0.1";        // "bind"; loopback unless told otherwise
  std::string app_id;                    // "app_id"; required
  uint32_t player_timeout_ms = 10000;    // "player_timeout_ms": silence before a peer is dropped
  uint32_t max_message_bytes = 16384;    // "max_message_bytes": larger messages are dropped
  uint32_t rate_limit_per_second = 200;  // "rate_limit": messages per second (burst of one second)
  uint32_t max_peers = 4000;             // "max_peers" (ENet allows at most 4095)
  uint32_t max_rooms = 10000;            // "max_rooms"
};

// Reads an environment variable; injectable for tests.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
EnvLookup ProcessEnv();

// Parses the settings. Returns nullopt with a one-line reason in *error on a bad value, an
// unknown flag, an unreadable config file or a missing application id.
std::optional<Settings> LoadSettings(const std::vector<std::string>& args, const EnvLookup& env,
                                     std::string* error);

// Checks ranges (also for settings built in code, as the embedded relay does).
bool ValidateSettings(const Settings& settings, std::string* error);

}  // namespace relay_server
