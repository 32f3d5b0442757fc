/*
 * Builds the relay's settings by laying sources over the struct's defaults, each able to overwrite
 * the one before. File entries, flags and the port variable travel as text through Apply, which
 * finds the field by name and converts the value; the application id variable is assigned
 * directly. LoadSettings drives the order: it collects the flags first, because one of them may
 * name the config file, and applies them last. Only the merged result is range-checked, and a
 * failing step leaves one message in *error and ends the load.
 */
#include "services/relay/settings.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/relay/protocol.h"

namespace relay_server {
namespace {

// Accepts only a text made up wholly of decimal digits: from_chars skips no spaces and takes no
// sign for an unsigned type, so "-1" and " 80" fail. *out is written only on success.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // ptr != end catches trailing characters, as in "80x", and ec catches values beyond 64 bits.
  // "65536" with a max of 65535 parses well and is refused by the last test.
  if (ec != std::errc() || ptr != end || text.empty() || v > max) return false;
  *out = v;
  return true;
}

// Applies one named value (from any source) to the settings.
bool Apply(Settings& s, const std::string& key, const std::string& value, std::string* error) {
  // Taking the field by auto& lets one body serve the 16-bit port and the 32-bit limits. The max
  // passed in must fit the field's type, since that check is what keeps the cast below from
  // cutting off bits.
  auto number = [&](uint64_t max, auto& field) {
    uint64_t v = 0;
    if (!ParseUnsigned(value, max, &v)) {
      *error = "bad value for " + key;
      return false;
    }
    field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    return true;
  };
  // Only upper bounds that follow from the field's type are enforced here. Lower and tighter
  // limits wait for ValidateSettings, so a max_peers of 5000 in the file does no harm when a flag
  // later sets 4000.
  if (key == "port") return number(65535, s.port);
  if (key == "player_timeout_ms") return number(std::numeric_limits<uint32_t>::max(), s.player_timeout_ms);
  if (key == "max_message_bytes") return number(std::numeric_limits<uint32_t>::max(), s.max_message_bytes);
  if (key == "rate_limit") return number(std::numeric_limits<uint32_t>::max(), s.rate_limit_per_second);
  if (key == "max_peers") return number(std::numeric_limits<uint32_t>::max(), s.max_peers);
  if (key == "max_rooms") return number(std::numeric_limits<uint32_t>::max(), s.max_rooms);
  constexpr uint64_t kU32 = std::numeric_limits<uint32_t>::max();
  if (key == "hosts") return number(kU32, s.hosts);
  if (key == "max_peers_per_address") return number(kU32, s.max_peers_per_address);
  if (key == "hello_timeout_ms") return number(kU32, s.hello_timeout_ms);
  if (key == "max_properties_per_actor") return number(kU32, s.max_properties_per_actor);
  if (key == "max_actor_property_bytes") return number(kU32, s.max_actor_property_bytes);
  if (key == "max_room_property_bytes") return number(kU32, s.max_room_property_bytes);
  if (key == "max_snapshot_bytes") return number(kU32, s.max_snapshot_bytes);
  if (key == "exit_when_idle_seconds") return number(kU32, s.exit_when_idle_seconds);
  if (key == "bind") { s.bind = value; return true; }
  if (key == "app_id") { s.app_id = value; return true; }
  *error = "unknown setting " + key;
  return false;
}

// A path named by the variable is returned without a look at the disk, so a missing file there
// becomes an error in ApplyFile. The conventional path is returned only if it exists, so having no
// config file at all is fine.
std::optional<std::string> DefaultConfigPath(const EnvLookup& env) {
  if (auto p = env("SKYLATCH_RELAY_CONFIG")) return *p;
  std::filesystem::path base;
  if (auto x = env("XDG_CONFIG_HOME"); x && !x->empty()) base = *x;
  else if (auto h = env("HOME"); h && !h->empty()) base = std::filesystem::path(*h) / ".config";
  else return std::nullopt;
  auto path = base / "skylatch" / "relay.json";
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as absent.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  return path.string();
}

// Writes entries into s as it goes, so after a failure s may hold part of the file. LoadSettings
// copes by returning nullopt instead of its half-filled object.
bool ApplyFile(Settings& s, const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read config file " + path;
    return false;
  }
  // The false turns exceptions off; a syntax error then yields a discarded value, which the next
  // test catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *error = "config file is not a JSON object: " + path;
    return false;
  }
  // Values become text so that they meet the same checks as flags: 27150 and "27150" give the same
  // port. Negative or fractional numbers, booleans, null and nested values are refused.
  for (const auto& [key, value] : doc.items()) {
    std::string text;
    if (value.is_string()) text = value.get<std::string>();
    else if (value.is_number_unsigned()) text = std::to_string(value.get<uint64_t>());
    else {
      *error = "bad value for " + key + " in " + path;
      return false;
    }
    if (!Apply(s, key, text, error)) return false;
  }
  return true;
}

}  // namespace

// Unset gives nullopt while set but empty gives an empty string, a difference the callers rely on.
// The value is copied because getenv's buffer may change later.
EnvLookup ProcessEnv() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

bool ValidateSettings(const Settings& s, std::string* error) {
  if (s.app_id.empty()) {
    *error = "no application id: give --app-id, SKYLATCH_RELAY_APP_ID or app_id in the config file";
    return false;
  }
  if (s.app_id.size() > 128) { *error = "application id too long"; return false; }
  if (s.player_timeout_ms < 100) { *error = "player_timeout_ms must be at least 100"; return false; }
  if (s.max_message_bytes < 64) { *error = "max_message_bytes must be at least 64"; return false; }
  if (s.rate_limit_per_second < 1) { *error = "rate_limit must be at least 1"; return false; }
  if (s.max_peers < 1 || s.max_peers > 4095) { *error = "max_peers must be 1..4095"; return false; }
  if (s.max_rooms < 1) { *error = "max_rooms must be at least 1"; return false; }
  if (s.hosts < 1 || s.hosts > kMaxHosts) {
    *error = "hosts must be 1.." + std::to_string(kMaxHosts);
    return false;
  }
  if (s.max_peers_per_address < 1) { *error = "max_peers_per_address must be at least 1"; return false; }
  if (s.hello_timeout_ms < 100) { *error = "hello_timeout_ms must be at least 100"; return false; }
  if (s.max_properties_per_actor > relay::wire::kMaxPropertiesPerSet) {
    *error = "max_properties_per_actor must be at most " + std::to_string(relay::wire::kMaxPropertiesPerSet);
    return false;
  }
  // A snapshot travels as one packet, so it stays within what a client accepts.
  if (s.max_snapshot_bytes < 1024 || s.max_snapshot_bytes > relay::wire::kMaxCallArgumentBytes) {
    *error = "max_snapshot_bytes must be 1024.." + std::to_string(relay::wire::kMaxCallArgumentBytes);
    return false;
  }
  if (s.bind.empty()) { *error = "bind address is empty"; return false; }
  return true;
}

std::optional<Settings> LoadSettings(const std::vector<std::string>& args, const EnvLookup& env,
                                     std::string* error) {
  std::string scratch;
  // The helpers write through error without testing it, so a null from the caller is replaced by a
  // local string.
  if (!error) error = &scratch;
  // Flags map to setting names; --config is looked for first because it is the lowest layer.
  static const std::pair<const char*, const char*> kFlags[] = {
      {"--port", "port"}, {"--bind", "bind"}, {"--app-id", "app_id"},
      {"--player-timeout-ms", "player_timeout_ms"}, {"--max-message-bytes", "max_message_bytes"},
      {"--rate-limit", "rate_limit"}, {"--max-peers", "max_peers"}, {"--max-rooms", "max_rooms"},
      {"--hosts", "hosts"}, {"--max-peers-per-address", "max_peers_per_address"},
      {"--hello-timeout-ms", "hello_timeout_ms"},
      {"--max-properties-per-actor", "max_properties_per_actor"},
      {"--max-actor-property-bytes", "max_actor_property_bytes"},
      {"--max-room-property-bytes", "max_room_property_bytes"},
      {"--max-snapshot-bytes", "max_snapshot_bytes"},
      {"--exit-when-idle-seconds", "exit_when_idle_seconds"}};
  std::optional<std::string> config;
  std::vector<std::pair<std::string, std::string>> flags;
  // Arguments are consumed in pairs, so args must not include the program name. The value is not
  // inspected: in "--port --bind", "--bind" becomes the port's value and Apply refuses it later.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) {
      *error = "missing value for " + a;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (a == "--config") {
      config = value;
      continue;
    }
    const char* key = nullptr;
    for (const auto& [flag, name] : kFlags) {
      if (a == flag) key = name;
    }
    if (!key) {
      *error = "unknown option " + a;
      return std::nullopt;
    }
    // Held back until the lower layers are in. A repeated flag is stored twice and the last one
    // wins.
    flags.emplace_back(key, value);
  }

  Settings s;
  if (!config) config = DefaultConfigPath(env);
  if (config && !ApplyFile(s, *config, error)) return std::nullopt;
  // An empty id variable counts as unset and keeps the file's id.
  if (auto v = env("SKYLATCH_RELAY_APP_ID"); v && !v->empty()) s.app_id = *v;
  if (auto v = env("SKYLATCH_RELAY_PORT"); v && !Apply(s, "port", *v, error)) return std::nullopt;
  for (const auto& [key, value] : flags) {
    if (!Apply(s, key, value, error)) return std::nullopt;
  }
  if (!ValidateSettings(s, error)) return std::nullopt;
  return s;
}

}  // namespace relay_server
