// Feeds the service's request decoding: the first line names the operation path, the rest is the
// body. Requests are signed correctly and carry a live session, so decoding goes past the checks
// at the door into every handler.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/backend/crypto_util.h"
#include "platform/backend/request_signature.h"
#include "platform/log/log.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

struct World {
  backend_server::SqliteStore store{":memory:"};
  backend_server::Settings settings;
  std::unique_ptr<backend_server::Service> service;
  std::string token;

  World() {
    slog::SetLevel(slog::Level::Off);
    settings.app_id = backend::GenerateApplicationKey();
    settings.signature_key = backend::GenerateApplicationKey();
    settings.password_cost = backend_server::PasswordCost::Min;
    // Sign-in inputs come without end; the limits are tested on their own.
    settings.sign_ins_per_address = settings.sign_ins_per_id = 1 << 30;
    settings.sign_in_failures_per_address = settings.sign_in_failures_per_id = 1 << 30;
    settings.federation_public_keys["google"] = backend::GenerateSigningKeyPair().public_key_hex;
    service = std::make_unique<backend_server::Service>(store, settings);
    service->SeedDefaults();
    auto r = service->Handle(Signed("/v1/auth/guest", "{\"guest_key\":\"" + backend::RandomHex(32) + "\"}"));
    token = r.body.value("access_token", "");
  }

  backend_server::Request Signed(const std::string& path, const std::string& body) const {
    backend_server::Request r;
    r.path = path;
    r.body = body;
    r.app_id = settings.app_id;
    const int64_t now = backend_server::NowMs() / 1000;
    r.timestamp = std::to_string(now);
    r.nonce = backend::NewNonce();
    r.remote_address = "192.0.2.1";
    if (!token.empty()) r.authorization = "Bearer " + token;
    r.signature = backend::SignRequest(
        settings.signature_key, {r.app_id, now, r.nonce, r.method, r.path, r.authorization, r.body});
    return r;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nl = input.find('\n');
  const std::string path = nl == std::string::npos ? input : input.substr(0, nl);
  const std::string body = nl == std::string::npos ? std::string() : input.substr(nl + 1);
  // Logging out would end the session every later input relies on.
  if (path == "/v1/auth/logout" || path == "/v1/auth/token") return 0;
  const auto reply = world.service->Handle(world.Signed(path, body));
  if (reply.status < 200 || reply.status > 599) __builtin_trap();
  (void)reply.Text();
  return 0;
}
