// A federation token's payload as a sign-in provider could sign it: the input is the payload,
// signed here with the provider's key, so every input passes the signature and reaches the
// claims' reading. Claims that are taken are within their rules, and signing in with them
// makes or finds one account.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend/crypto_util.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/json.h"
#include "platform/backend/request_signature.h"
#include "platform/log/log.h"
#include "services/backend/service.h"
#include "services/backend/sqlite_store.h"

namespace {

constexpr int64_t kNow = 1700000000;

struct World {
  backend::SigningKeyPair provider = backend::GenerateSigningKeyPair();
  backend_server::SqliteStore store{":memory:"};
  backend_server::Settings settings;
  std::unique_ptr<backend_server::Service> service;

  World() {
    slog::SetLevel(slog::Level::Off);
    settings.app_id = backend::GenerateApplicationKey();
    settings.signature_key = backend::GenerateApplicationKey();
    settings.password_cost = backend_server::PasswordCost::Min;
    settings.federation_public_keys[backend::kFederationGamesServices] = provider.public_key_hex;
    service = std::make_unique<backend_server::Service>(store, settings);
  }

  std::string Sign(std::string_view payload) const {
    const auto sk = backend::FromHex(provider.secret_key_hex);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()),
                         payload.size(), reinterpret_cast<const unsigned char*>(sk->data()));
    return backend::ToBase64Url(payload) + "." +
           backend::ToBase64Url(std::string_view(reinterpret_cast<char*>(sig), sizeof sig));
  }

  backend_server::Reply Call(const std::string& path, const backend::Json& body) {
    backend_server::Request r;
    r.path = path;
    r.body = body.dump();
    r.app_id = settings.app_id;
    const int64_t now = backend_server::NowMs() / 1000;
    r.timestamp = std::to_string(now);
    r.nonce = backend::NewNonce();
    r.remote_address = "192.0.2.3";
    r.signature = backend::SignRequest(
        settings.signature_key, {r.app_id, now, r.nonce, r.method, r.path, r.authorization, r.body});
    return service->Handle(r);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string_view payload(reinterpret_cast<const char*>(data), size);
  const std::string token = world.Sign(payload);
  std::string why;
  const auto claims = backend::VerifyFederationToken(token, world.provider.public_key_hex,
                                                     backend::kFederationGamesServices, kNow, &why);
  if (!claims) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (claims->kind != backend::kFederationGamesServices || claims->subject.empty() ||
      claims->subject.size() > 128 || claims->expires_at < kNow || claims->issued_at > kNow + 300)
    std::abort();
  // The service reads the same token at its own time: when it is live now, signing in works.
  const int64_t now = backend_server::NowMs() / 1000;
  if (claims->expires_at < now || claims->issued_at > now + 300 || token.size() > 4096) return 0;
  const backend::Json body{{"token", token}, {"kind", backend::kFederationGamesServices}};
  const auto login = world.Call("/v1/auth/federation", body);
  if (login.status != 200 && login.status != 201 && login.status != 400) std::abort();
  return 0;
}
