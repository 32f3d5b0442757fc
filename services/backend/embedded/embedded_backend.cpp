/*
 * Runs the backend service on a thread of the calling process and hands out settings that match
 * it. Start prepares the folder, keys, store, service and HTTP server in that order, since each
 * later part is built from earlier ones, and Stop takes them down in reverse. Damaged files are
 * renamed and replaced, with a message gathered for the player along the way. The client and
 * provider settings are read from what Start left in the shared Impl, so they are meaningful only
 * after a successful Start.
 */
#include "services/backend/embedded/embedded_backend.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backend/crypto_util.h"
#include "platform/backend/device_state.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/json.h"
#include "platform/log/log.h"
#include "services/backend/chart_publisher.h"
#include "services/backend/embedded/server_keys.h"
#include "services/backend/http_server.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace backend {

// The store, service and server are declared in the order they depend on each other, so
// destruction runs from the server back to the store. The thread must be joined before Impl goes,
// because destroying a joinable std::thread ends the process; the destructor's Stop sees to that.
struct EmbeddedBackend::Impl {
  backend_server::Settings settings;
  std::map<std::string, std::string> provider_secrets;  // kind -> secret key hex
  std::unique_ptr<backend_server::SqliteStore> store;
  std::unique_ptr<backend_server::Service> service;
  std::unique_ptr<backend_server::HttpServer> server;
  std::thread thread;
  int port = -1;
  std::string notice;
  std::filesystem::path data_dir;
};

namespace {

// Moves a damaged file (and its companions) aside under one stamped name: kept, never
// deleted, so nothing is lost that could still be recovered by hand.
std::filesystem::path SetAside(const std::filesystem::path& file,
                               std::initializer_list<const char*> companions = {}) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // One stamp serves the file and its companions: at second 100, backend.db and backend.db-wal
  // become backend.db.damaged-100 and backend.db.damaged-100-wal. SQLite finds a log by the
  // database's name plus its suffix, so the set can still be opened together.
  const std::filesystem::path aside = file.string() + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  for (const char* suffix : companions) {
    // A companion may well not exist, so the error code is ignored.
    std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ec);
  }
  return aside;
}

// Appends instead of replacing, so a Start that repairs both the keys and the database reports
// both.
void Tell(std::string& notice, const std::string& text) {
  slog::Error("[backend] " + text);
  notice += (notice.empty() ? "" : " ") + text;
}

// Returns the stored keys, or new ones once they are on disk. A missing file is an ordinary first
// start and adds no notice; only a file that exists but does not parse is set aside.
std::optional<ServerKeys> LoadOrMakeKeys(const std::filesystem::path& file, std::string& notice) {
  std::string text;
  bool exists = false;
  {
    // The inner scope closes the stream before SetAside renames the file, which Windows can refuse
    // while it is open.
    std::ifstream in(file);
    if (in) {
      exists = true;
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
    }
  }
  std::string why;
  if (auto keys = ParseServerKeys(text, &why)) return keys;
  if (exists) {
    const auto aside = SetAside(file);
    Tell(notice, "The local server's key file was damaged (" + why + ") and was kept as " +
                     aside.filename().string() + "; new keys were made.");
  }
  ServerKeys keys = MakeServerKeys();
  // Keys that cannot be saved are not used: the next start would make different ones, and whatever
  // was tied to these would stop matching.
  if (!WriteFileAtomically(file, DumpServerKeys(keys), true)) return std::nullopt;
  return keys;
}

// The player's own database; a damaged one is set aside and a new one made, so sign-in works
// again at once instead of failing until someone removes the file by hand.
std::unique_ptr<backend_server::SqliteStore> OpenStore(const std::string& path, std::string& notice) {
  // An empty file held the progress once (SQLite writes its header at the first start): it
  // is kept aside like a damaged one, never taken for a new database.
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
    const auto aside = SetAside(path, {"-wal", "-shm"});
    Tell(notice, "The local save database was found empty and was kept as " + aside.filename().string() +
                     "; a new one was made, so this device's progress starts again.");
    return std::make_unique<backend_server::SqliteStore>(path);
  }
  try {
    auto store = std::make_unique<backend_server::SqliteStore>(path);
    // When the check fails, leaving the try block destroys the store and so releases the database
    // before it is renamed below.
    if (store->QuickCheck()) return store;
  } catch (const backend_server::SqliteError& e) {
    // Errors that do not mean damage go on to Start, which logs them and returns false. A sound
    // database is thus not moved aside over some other failure.
    if (!e.MeansDamaged()) throw;
  }
  const auto aside = SetAside(path, {"-wal", "-shm"});
  Tell(notice, "The local save database was damaged and was kept as " + aside.filename().string() +
                   "; a new one was made, so this device's progress starts again.");
  return std::make_unique<backend_server::SqliteStore>(path);
}

}  // namespace

EmbeddedBackend::EmbeddedBackend() : impl_(std::make_unique<Impl>()) {}

EmbeddedBackend::~EmbeddedBackend() { Stop(); }

// A second call while running changes nothing and keeps the current notice. Exceptions from any
// step end here as a logged false.
bool EmbeddedBackend::Start(const EmbeddedOptions& options) {
  if (IsRunning()) return true;
  try {
    std::filesystem::create_directories(options.data_dir);
    impl_->data_dir = options.data_dir;
    auto& s = impl_->settings;
    s.bind = "127.0.0.1";
    // Port 0 asks the system for a free port; Bind below returns the one obtained.
    s.port = 0;
    s.database = (options.data_dir / "backend.db").string();
    // Checked before keys or database are touched, so a mistyped option creates neither.
    if (!backend_server::ParsePasswordCost(options.password_cost, s.password_cost)) {
      slog::Error("[backend] unknown password cost " + options.password_cost);
      return false;
    }
    impl_->notice.clear();
    const auto keys = LoadOrMakeKeys(options.data_dir / "backend-server.json", impl_->notice);
    if (!keys) {
      slog::Error("[backend] cannot keep the embedded server's keys");
      return false;
    }
    s.app_id = keys->app_id;
    s.signature_key = keys->signature_key;
    s.federation_public_keys = keys->public_keys;
    impl_->provider_secrets = keys->secret_keys;
    impl_->store = OpenStore(s.database, impl_->notice);
    impl_->service = std::make_unique<backend_server::Service>(*impl_->store, s);
    impl_->service->SeedDefaults();
    if (impl_->store->Charts().empty() && !options.charts_dir.empty()) {
      const auto r = backend_server::PublishCharts(*impl_->store, options.charts_dir);
      slog::Info("[backend] published " + std::to_string(r.published) + " bundled charts (" +
                 std::to_string(r.refused) + " refused)");
    }
    impl_->server = std::make_unique<backend_server::HttpServer>(*impl_->service, s);
    impl_->port = impl_->server->Bind();
    if (impl_->port < 0) {
      slog::Error("[backend] embedded server cannot bind a loopback port");
      // Without the server IsRunning stays false. The service and store remain until Stop or until
      // another Start replaces them.
      impl_->server.reset();
      return false;
    }
    // The thread reaches the server through impl_, so the server must outlive it. The wait that
    // follows keeps Start from returning before the server reports that it is running.
    impl_->thread = std::thread([this] { impl_->server->Run(); });
    while (!impl_->server->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    slog::Info("[backend] embedded server on 127.0.0.1:" + std::to_string(impl_->port));
    return true;
  } catch (const std::exception& e) {
    slog::Error(std::string("[backend] embedded server failed: ") + e.what());
    return false;
  }
}

// The order matters: stopping the server lets Run return, the join waits for that, and only then
// are the objects the thread was using destroyed. Each step tolerates a part that was never made,
// so Stop may follow a failed Start or another Stop. Settings, keys and notice are kept.
void EmbeddedBackend::Stop() {
  if (impl_->server) impl_->server->Stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  impl_->service.reset();
  impl_->store.reset();
  impl_->port = -1;
}

bool EmbeddedBackend::IsRunning() const { return impl_->server && impl_->port > 0; }

int EmbeddedBackend::Port() const { return impl_->port; }

const std::string& EmbeddedBackend::Notice() const { return impl_->notice; }

// Copies the port and keys as they are now. The port is chosen anew at each Start, so settings
// made earlier do not carry over to a restarted server.
ClientSettings EmbeddedBackend::MakeClientSettings(const std::filesystem::path& client_data_dir) const {
  ClientSettings c;
  c.host = "127.0.0.1";
  c.port = impl_->port;
  c.app_id = impl_->settings.app_id;
  c.signature_key = impl_->settings.signature_key;
  c.data_dir = client_data_dir;
  // This server's own record of the device's guest identity, beside its database.
  const std::filesystem::path record = impl_->data_dir / "device.json";
  // Both callbacks capture the path by value and so do not depend on this object's lifetime. The
  // reader treats a missing file, bad JSON and a non-text "guest" alike, as no copy available.
  c.guest_key_copies.push_back(GuestKeyCopy{
      [record]() -> std::optional<std::string> {
        std::ifstream in(record);
        if (!in) return std::nullopt;
        std::stringstream ss;
        ss << in.rdbuf();
        const Json j = Json::parse(ss.str(), nullptr, false);
        if (!j.is_object() || !j.contains("guest") || !j["guest"].is_string()) return std::nullopt;
        return j["guest"].get<std::string>();
      },
      [record](const std::string& key) { return WriteFileAtomically(record, Json{{"guest", key}}.dump(), true); }});
  return c;
}

ProviderSettings EmbeddedBackend::MakeProviderSettings(ProviderKind kind,
                                                       const std::filesystem::path& data_dir) const {
  ProviderSettings p;
  p.kind = kind;
  // Any kind other than GamesServices takes the social key. If no secret is stored under that
  // name, secret_key_hex keeps its default.
  const char* name = kind == ProviderKind::GamesServices ? kFederationGamesServices : kFederationSocial;
  auto it = impl_->provider_secrets.find(name);
  if (it != impl_->provider_secrets.end()) p.secret_key_hex = it->second;
  p.data_dir = data_dir;
  return p;
}

}  // namespace backend
