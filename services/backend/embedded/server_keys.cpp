/*
 * Creates, parses and serializes a set of server keys held as JSON. Making and parsing both walk
 * kKinds, so either way a finished ServerKeys has one public and one secret key for each kind
 * listed there. Parsing fills a local object and hands it out only after the last check, so a
 * caller never sees a partly read set.
 */
#include "services/backend/embedded/server_keys.h"

#include "platform/backend/crypto_util.h"
#include "platform/backend/federation_token.h"
#include "platform/backend/json.h"

namespace backend {
namespace {

constexpr const char* kKinds[] = {kFederationGamesServices, kFederationSocial};

// Accepts exactly `size` lowercase digits; "AB" fails where "ab" passes, so each key has a single
// spelling.
bool IsHex(const std::string& s, size_t size) {
  if (s.size() != size) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

ServerKeys MakeServerKeys() {
  ServerKeys k;
  k.app_id = GenerateApplicationKey();
  k.signature_key = GenerateApplicationKey();
  for (const char* kind : kKinds) {
    const auto pair = GenerateSigningKeyPair();
    k.public_keys[kind] = pair.public_key_hex;
    k.secret_keys[kind] = pair.secret_key_hex;
  }
  return k;
}

std::optional<ServerKeys> ParseServerKeys(std::string_view text, std::string* why) {
  // Each refusal leaves through here; `why` may be null when the caller doesn't want the reason.
  auto fail = [why](const char* reason) -> std::optional<ServerKeys> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // With exceptions switched off, malformed text yields a discarded value, which is no object
  // either, so the next test catches both cases.
  const Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) return fail("not a JSON object");
  ServerKeys k;
  const auto app = j.find("app_id");
  const auto sig = j.find("signature_key");
  // The order matters: the iterator must be valid before it is dereferenced, and
  // get<std::string>() throws on a value of another type.
  if (app == j.end() || !app->is_string() || !IsValidApplicationKey(app->get<std::string>()))
    return fail("bad app_id");
  if (sig == j.end() || !sig->is_string() || !IsValidApplicationKey(sig->get<std::string>()))
    return fail("bad signature_key");
  k.app_id = app->get<std::string>();
  k.signature_key = sig->get<std::string>();
  const auto providers = j.find("providers");
  if (providers == j.end() || !providers->is_object()) return fail("no providers");
  for (const char* kind : kKinds) {
    const auto p = providers->find(kind);
    if (p == providers->end() || !p->is_object()) return fail("a provider is missing");
    const auto pub = p->find("public");
    const auto sec = p->find("secret");
    // Lengths count hex digits, two to a byte: 64 digits are a 32-byte public key, 128 a 64-byte
    // secret key.
    if (pub == p->end() || sec == p->end() || !pub->is_string() || !sec->is_string() ||
        !IsHex(pub->get<std::string>(), 64) || !IsHex(sec->get<std::string>(), 128))
      return fail("a provider key is malformed");
    k.public_keys[kind] = pub->get<std::string>();
    k.secret_keys[kind] = sec->get<std::string>();
  }
  return k;
}

std::string DumpServerKeys(const ServerKeys& keys) {
  Json j = Json::object();
  j["app_id"] = keys.app_id;
  j["signature_key"] = keys.signature_key;
  j["providers"] = Json::object();
  // The public map decides which kinds are written; each secret is looked up by the same kind.
  for (const auto& [kind, pub] : keys.public_keys) {
    const auto sec = keys.secret_keys.find(kind);
    j["providers"][kind] =
        Json{{"public", pub}, {"secret", sec == keys.secret_keys.end() ? "" : sec->second}};
  }
  return j.dump(2);
}

}  // namespace backend
