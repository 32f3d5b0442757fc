/*
 * Turns launch options, environment variables and config/services.json into settings left in
 * static members of the relay and backend managers. Start() sets up the relay first and goes on to
 * the backend only if that returned true. Each half uses the address or settings file it was
 * given, or else starts an embedded service that this object owns. An unusable setting fails the
 * start; an embedded service that won't start is logged and its connection settings stay
 * unassigned. Stop() withdraws the published settings before it destroys the services behind them.
 */
#include "apps/game/services.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "apps/game/backend_settings_file.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/network_relay_manager.h"
#include "platform/log/log.h"
#include "platform/prefs/credentials.h"

namespace {

// The credential store's copy of this device's guest identity.
backend::GuestKeyCopy CredentialStoreCopy() {
  constexpr const char* kKey = "backend.guest_key";
  return {[] { return prefs::credentials::Get(kKey); },
          [](const std::string& key) {
            // An empty key means removal, so the store holds no empty entry.
            return key.empty() ? prefs::credentials::Erase(kKey) : prefs::credentials::Set(kKey, key);
          }};
}

// Returns a JSON object, or null with *error set. Since a valid result must be an object, callers
// can test is_null() alone; a file holding just "null" also counts as a failure.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path.string();
    return nullptr;
  }
  // With exceptions off, malformed text comes back as a discarded value, which the next check
  // catches.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    *error = path.string() + " is not a JSON object";
    return nullptr;
  }
  return j;
}

}  // namespace

bool ParseHostPort(const std::string& text, std::string* host, uint16_t* port) {
  // Splits at the last colon, so the host part may contain colons itself: "::1:80" gives "::1" and
  // 80.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  unsigned value = 0;
  const char* begin = text.data() + colon + 1;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // ptr != end rejects trailing text such as "80x", and ec reports a missing or overflowing
  // number. The outputs are written only after this check, so a failed call leaves them untouched.
  if (ec != std::errc() || ptr != end || value == 0 || value > 65535) return false;
  *host = text.substr(0, colon);
  *port = static_cast<uint16_t>(value);
  return true;
}

bool GameServices::Start(const ServiceOptions& options, const std::filesystem::path& content_root,
                         const std::filesystem::path& data_root, std::string* error) {
  return StartRelay(options, content_root, data_root, error) &&
         StartBackend(options, content_root, data_root, error);
}

bool GameServices::StartRelay(const ServiceOptions& options, const std::filesystem::path& content_root,
                              const std::filesystem::path& data_root, std::string* error) {
  nlohmann::json settings = ReadJsonFile(content_root / "config" / "services.json", error);
  if (settings.is_null()) return false;
  const nlohmann::json relay = settings.value("relay", nlohmann::json::object());

  NetworkRelayManager::Endpoint endpoint;
  // The first non-empty source wins: option, environment, settings file. A variable that is set
  // but empty falls through to the file.
  endpoint.app_id = options.relay_app_id;
  if (endpoint.app_id.empty())
    if (const char* env = std::getenv("SKYLATCH_RELAY_APP_ID")) endpoint.app_id = env;
  if (endpoint.app_id.empty() && relay.contains("app_id") && relay["app_id"].is_string())
    endpoint.app_id = relay["app_id"].get<std::string>();
  if (endpoint.app_id.empty()) {
    *error = "no relay application id (settings file, SKYLATCH_RELAY_APP_ID or --relay-app-id)";
    return false;
  }

  // A given address skips the embedded relay altogether: relay_ stays null and no beforeConnect
  // hook is installed.
  if (!options.relay_address.empty()) {
    if (!ParseHostPort(options.relay_address, &endpoint.host, &endpoint.port)) {
      *error = "--relay needs host:port, not '" + options.relay_address + "'";
      return false;
    }
    NetworkRelayManager::endpoint = endpoint;
    return true;
  }

  int port = options.relay_port;
  // Only a negative option defers to the file, whose own default is 27150. An explicit 0 is kept
  // and then refused by the range check.
  if (port < 0) port = relay.value("port", 27150);
  if (port <= 0 || port > 65535) {
    *error = "relay port must be 1..65535";
    return false;
  }
  relay::EmbeddedRelayOptions relay_options;
  relay_options.port = static_cast<uint16_t>(port);
  relay_options.app_id = endpoint.app_id;
  // The relay program beside the game's own.
  std::error_code ec;
  // The link names the running executable, so the relay program is found whatever the working
  // directory is. If it can't be read, relay_program keeps its default.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) relay_options.relay_program = self.parent_path() / "skylatch-relay";
  if (relay.contains("idle_exit_seconds")) {
    // The parser marks only non-negative integers as unsigned, so -5, 2.5 and "60" are all
    // refused.
    if (!relay["idle_exit_seconds"].is_number_unsigned()) {
      *error = "relay idle_exit_seconds must be a whole number of seconds";
      return false;
    }
    relay_options.exit_when_idle_seconds = relay["idle_exit_seconds"].get<uint32_t>();
  }
  relay_options.relay_log = data_root / "relay.log";
  relay_ = std::make_unique<relay::EmbeddedRelay>();
  std::string message;
  const auto status = relay_->Start(relay_options, &message);
  if (status == relay::EmbeddedRelay::Status::Started) {
    const pid_t pid = relay_->ProcessId();
    slog::Info("[net] relay started on 127.0.0.1:" + std::to_string(relay_->Port()) +
               (pid > 0 ? " as its own process " + std::to_string(pid) : std::string(" inside this game")));
  } else if (status == relay::EmbeddedRelay::Status::FoundExisting) {
    slog::Info("[net] found the relay already running on 127.0.0.1:" + std::to_string(relay_->Port()));
  } else {
    // The game still opens; matchmaking reports the relay as unreachable.
    slog::Warn("[net] no relay: " + message);
    return true;
  }
  // Port() is asked of the relay object, for a relay it started as well as for one it found.
  endpoint.host = "127.0.0.1";
  endpoint.port = relay_->Port();
  NetworkRelayManager::endpoint = endpoint;
  // A relay process stops once no game has used it for a while: a search starts it again.
  relay::EmbeddedRelay* embedded = relay_.get();
  // The hook holds a raw pointer into relay_, so it must be cleared before relay_ is destroyed;
  // Stop() does so.
  NetworkRelayManager::beforeConnect = [embedded] {
    std::string why;
    if (!embedded->EnsureRunning(&why)) slog::Warn("[net] no relay: " + why);
  };
  return true;
}

bool GameServices::StartBackend(const ServiceOptions& options, const std::filesystem::path& content_root,
                                const std::filesystem::path& data_root, std::string* error) {
  // The custom accounts' password prefix is a setting shared by every installation.
  {
    nlohmann::json settings = ReadJsonFile(content_root / "config" / "services.json", error);
    if (settings.is_null()) return false;
    std::string prefix = settings.value("backend", nlohmann::json::object()).value("custom_password_prefix", "");
    // Unlike the application id, a variable that is set but empty still replaces the file's value,
    // and then fails the length check.
    if (const char* env = std::getenv("SKYLATCH_CUSTOM_PASSWORD_PREFIX")) prefix = env;
    if (prefix.size() != 8) {
      *error = "the custom password prefix (services.json backend.custom_password_prefix or "
               "SKYLATCH_CUSTOM_PASSWORD_PREFIX) must have 8 characters";
      return false;
    }
    // Set before the choice of backend, so it applies to a running backend and to the embedded one
    // alike.
    NetworkBEManager::customPasswordPrefix = prefix;
  }
  // Settings for a running backend are read from the file, but the data folder and the guest key
  // copy are always this device's own. The provider settings below are not assigned on this path.
  if (!options.backend_settings_file.empty()) {
    backend::ClientSettings settings;
    if (!ReadBackendSettingsFile(options.backend_settings_file, &settings, error)) return false;
    settings.data_dir = data_root / "backend";
    settings.guest_key_copies.push_back(CredentialStoreCopy());
    NetworkBEManager::clientSettings = settings;
    return true;
  }
  backend_ = std::make_unique<backend::EmbeddedBackend>();
  backend::EmbeddedOptions embedded;
  embedded.data_dir = data_root / "backend-server";
  embedded.charts_dir = content_root / "charts";
  if (!backend_->Start(embedded)) {
    slog::Warn("[net] the embedded backend did not start; sign-in is unavailable");
    // A null backend_ tells Notice() and Stop() that there is no embedded backend to ask or to
    // stop.
    backend_.reset();
    return true;
  }
  slog::Info("[net] backend started on 127.0.0.1:" + std::to_string(backend_->Port()));
  NetworkBEManager::clientSettings = backend_->MakeClientSettings(data_root / "backend");
  // Added after the assignment above, which replaces the whole settings value and would drop an
  // earlier entry.
  NetworkBEManager::clientSettings->guest_key_copies.push_back(CredentialStoreCopy());
  NetworkBEManager::googleSettings =
      backend_->MakeProviderSettings(backend::ProviderKind::GamesServices, data_root / "backend" / "google");
  NetworkBEManager::facebookSettings =
      backend_->MakeProviderSettings(backend::ProviderKind::Social, data_root / "backend" / "facebook");
  return true;
}

void GameServices::Stop() {
  // The managers are cleared first so that they no longer hold settings for services about to go
  // away. The null checks below let this run after a partial start, with outside services, or
  // twice.
  NetworkBEManager::clientSettings.reset();
  NetworkBEManager::googleSettings.reset();
  NetworkBEManager::facebookSettings.reset();
  NetworkRelayManager::endpoint = {};
  NetworkRelayManager::beforeConnect = nullptr;
  if (backend_) backend_->Stop();
  if (relay_) relay_->Stop();
  backend_.reset();
  relay_.reset();
}
