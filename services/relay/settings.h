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
//      --max-message-bytes N --rate-limit N --max-peers N --max-rooms N --hosts N
//      --max-peers-per-address N --hello-timeout-ms N --max-properties-per-actor N
//      --max-actor-property-bytes N --max-room-property-bytes N --max-snapshot-bytes N
//      --exit-when-idle-seconds N
// (each flag is the setting's name with dashes).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relay_server {

inline constexpr uint32_t kMaxHosts = 64;

struct Settings {
  uint16_t port = 27150;                 // "port"; 0 picks a free port (printed at start)
  std::string bind = "127.0.0.1";        // "bind"; loopback unless told otherwise
  std::string app_id;                    // "app_id"; required
  uint32_t player_timeout_ms = 10000;    // "player_timeout_ms": silence before a peer is dropped
  uint32_t max_message_bytes = 16384;    // "max_message_bytes": larger messages are dropped
  uint32_t rate_limit_per_second = 200;  // "rate_limit": messages per second (burst of one second)
  uint32_t max_peers = 4000;             // "max_peers": peers per ENet host (ENet allows 4095)
  uint32_t max_rooms = 10000;            // "max_rooms"
  // "hosts": ENet hosts sharing the port, so a process holds hosts x max_peers peers; the
  // kernel spreads clients over them by address.
  uint32_t hosts = 1;
  // Limits that keep one peer from crowding out the others.
  uint32_t max_peers_per_address = 64;       // "max_peers_per_address": per IP address
  uint32_t hello_timeout_ms = 3000;          // "hello_timeout_ms": time to sign in after connecting
  uint32_t max_properties_per_actor = 64;    // "max_properties_per_actor"
  uint32_t max_actor_property_bytes = 16384; // "max_actor_property_bytes": keys and values of one actor
  uint32_t max_room_property_bytes = 131072; // "max_room_property_bytes": the room's and all its actors'
  uint32_t max_snapshot_bytes = 262144;      // "max_snapshot_bytes": the room state sent to a joiner
  // "exit_when_idle_seconds": with no client connected this long the relay stops (a relay that
  // a game started for the games on its machine); 0 never.
  uint32_t exit_when_idle_seconds = 0;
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
