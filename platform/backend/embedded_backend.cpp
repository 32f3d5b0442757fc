/*
 * Runs the backend server inside the program, on a loopback port and a thread of its own. Start
 * loads or makes the keys, then builds the store, the service on the store and the HTTP server on
 * the service, and returns once the server is running. MakeClientSettings and MakeProviderSettings
 * then hand out the port and keys that match this server, so they belong after a successful Start.
 * Stop takes everything down in reverse. The shared state has no lock, so Start and Stop must not
 * overlap with other calls.
 */
#include "platform/backend/embedded_backend.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backend/crypto_util.h"
#include "platform/backend/device_state.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/json.h"
#include "platform/log/log.h"
#include "services/backend/chart_publisher.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace backend {

// Store, service and server are each built from the one before, and members are destroyed in
// reverse order, so keep this order. The providers' secret keys stay out of `settings`, which
// receives just their public halves.
struct EmbeddedBackend::Impl {
  backend_server::Settings settings;
  std::map<std::string, std::string> provider_secrets;  // kind -> secret key hex
  std::unique_ptr<backend_server::SqliteStore> store;
  std::unique_ptr<backend_server::Service> service;
  std::unique_ptr<backend_server::HttpServer> server;
  std::thread thread;
  int port = -1;
};

namespace {

// The server's keys are made once per data folder and kept there (mode 0600), so nothing
// secret is built into the program and every installation has its own.
bool LoadOrMakeKeys(const std::filesystem::path& file, backend_server::Settings& s,
                    std::map<std::string, std::string>& secrets) {
  Json j;
  {
    std::ifstream in(file);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      j = Json::parse(ss.str(), nullptr, false);
    }
  }
  const char* kinds[] = {kFederationGamesServices, kFederationSocial};
  // A missing or unparsable file leaves `j` without an object, and the && chain stops before any
  // member is looked up. 40 is the length GenerateApplicationKey produces.
  bool complete = j.is_object() && j.value("app_id", "").size() == 40 &&
                  j.value("signature_key", "").size() == 40;
  for (const char* k : kinds) {
    complete = complete && j.contains("providers") && j["providers"].contains(k);
  }
  // One missing entry replaces the whole set, application keys and both provider pairs alike, so
  // clients must take their settings from this server again.
  if (!complete) {
    j = Json::object();
    j["app_id"] = GenerateApplicationKey();
    j["signature_key"] = GenerateApplicationKey();
    j["providers"] = Json::object();
    for (const char* k : kinds) {
      const auto pair = GenerateSigningKeyPair();
      j["providers"][k] = Json{{"public", pair.public_key_hex}, {"secret", pair.secret_key_hex}};
    }
    // The keys are saved before they are used: if they cannot be kept, the start fails rather than
    // running with keys that the next start would not know.
    if (!WriteFileAtomically(file, j.dump(2), true)) return false;
  }
  s.app_id = j["app_id"].get<std::string>();
  s.signature_key = j["signature_key"].get<std::string>();
  for (const char* k : kinds) {
    const Json& p = j["providers"][k];
    // The completeness test above looks just for the provider's name, so the shape of its entry is
    // checked here. A malformed entry fails the start and leaves the file as it is.
    if (!p.is_object() || !p.contains("public") || !p.contains("secret") || !p["public"].is_string() ||
        !p["secret"].is_string())
      return false;
    s.federation_public_keys[k] = p["public"].get<std::string>();
    secrets[k] = p["secret"].get<std::string>();
  }
  return true;
}

}  // namespace

EmbeddedBackend::EmbeddedBackend() : impl_(std::make_unique<Impl>()) {}

EmbeddedBackend::~EmbeddedBackend() { Stop(); }

bool EmbeddedBackend::Start(const EmbeddedOptions& options) {
  // A second Start while running succeeds without looking at its options.
  if (IsRunning()) return true;
  try {
    std::filesystem::create_directories(options.data_dir);
    auto& s = impl_->settings;
    s.bind = "127.0.0.1";
    // Port 0 leaves the choice of a free port to the system; Bind returns the number that was
    // taken.
    s.port = 0;
    s.database = (options.data_dir / "backend.db").string();
    if (!backend_server::ParsePasswordCost(options.password_cost, s.password_cost)) {
      slog::Error("[backend] unknown password cost " + options.password_cost);
      return false;
    }
    if (!LoadOrMakeKeys(options.data_dir / "backend-server.json", s, impl_->provider_secrets)) {
      slog::Error("[backend] cannot keep the embedded server's keys");
      return false;
    }
    impl_->store = std::make_unique<backend_server::SqliteStore>(s.database);
    impl_->service = std::make_unique<backend_server::Service>(*impl_->store, s);
    impl_->service->SeedDefaults();
    // Bundled charts are published just while the store holds none, so a later start on the same
    // folder keeps the charts already there.
    if (impl_->store->Charts().empty() && !options.charts_dir.empty()) {
      const auto r = backend_server::PublishCharts(*impl_->store, options.charts_dir);
      slog::Info("[backend] published " + std::to_string(r.published) + " bundled charts (" +
                 std::to_string(r.refused) + " refused)");
    }
    impl_->server = std::make_unique<backend_server::HttpServer>(*impl_->service, s);
    // Binding happens here rather than on the server thread, so the port is known and a failure
    // can be returned before any thread exists.
    impl_->port = impl_->server->Bind();
    if (impl_->port < 0) {
      slog::Error("[backend] embedded server cannot bind a loopback port");
      impl_->server.reset();
      return false;
    }
    // Run occupies the new thread. The wait below holds Start back until the server reports that
    // it is running, so a caller can connect as soon as this returns true.
    impl_->thread = std::thread([this] { impl_->server->Run(); });
    while (!impl_->server->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    slog::Info("[backend] embedded server on 127.0.0.1:" + std::to_string(impl_->port));
    return true;
  } catch (const std::exception& e) {
    slog::Error(std::string("[backend] embedded server failed: ") + e.what());
    return false;
  }
}

void EmbeddedBackend::Stop() {
  // The server is told to stop before the join, since the thread ends when Run returns. The
  // objects go after that, users before what they use. With nothing started, or on a second call,
  // each step does nothing.
  if (impl_->server) impl_->server->Stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  impl_->service.reset();
  impl_->store.reset();
  impl_->port = -1;
}

// A failed bind leaves a negative port and no server, so both parts of the test are false then.
bool EmbeddedBackend::IsRunning() const { return impl_->server && impl_->port > 0; }

int EmbeddedBackend::Port() const { return impl_->port; }

ClientSettings EmbeddedBackend::MakeClientSettings(const std::filesystem::path& client_data_dir) const {
  ClientSettings c;
  c.host = "127.0.0.1";
  // Before Start and after Stop this is -1. The fields not set here keep their defaults, so the
  // connection is plain HTTP.
  c.port = impl_->port;
  c.app_id = impl_->settings.app_id;
  c.signature_key = impl_->settings.signature_key;
  c.data_dir = client_data_dir;
  return c;
}

ProviderSettings EmbeddedBackend::MakeProviderSettings(ProviderKind kind,
                                                       const std::filesystem::path& data_dir) const {
  ProviderSettings p;
  p.kind = kind;
  const char* name = kind == ProviderKind::GamesServices ? kFederationGamesServices : kFederationSocial;
  // The map is filled by Start. Without an entry the secret key is left unset here.
  auto it = impl_->provider_secrets.find(name);
  if (it != impl_->provider_secrets.end()) p.secret_key_hex = it->second;
  p.data_dir = data_dir;
  return p;
}

}  // namespace backend
