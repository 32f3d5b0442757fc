/*
 * Issues and checks signed sign-in tokens. The issuer signs the exact JSON text of the claims with
 * the secret key; the verifier decodes both halves, checks the signature over those same bytes and
 * only then parses them. The claims are returned after the kind, subject and times have passed as
 * well, and each refusal goes through Refuse with a short reason.
 */
#include "platform/backend/federation_token.h"

#include <sodium.h>

#include "platform/backend/crypto_util.h"
#include "platform/backend/json.h"

namespace backend {
namespace {

// Allows for an issuer's clock running ahead: with `now` at 1000, an issue time of 1300 passes and
// 1301 is refused.
constexpr int64_t kClockSkewSeconds = 300;

std::optional<FederationClaims> Refuse(std::string* why, const char* reason) {
  // Callers may pass null when they do not want the reason. On success `why` is left untouched.
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::string IssueFederationToken(const FederationClaims& claims, std::string_view secret_key_hex) {
  EnsureSodium();
  auto sk = FromHex(secret_key_hex);
  // The raw secret key is 64 bytes, so 128 hex characters are expected.
  if (!sk || sk->size() != crypto_sign_SECRETKEYBYTES) return {};
  Json payload = Json::object();
  payload["kind"] = claims.kind;
  payload["sub"] = claims.subject;
  payload["email"] = claims.email;
  payload["iat"] = claims.issued_at;
  payload["exp"] = claims.expires_at;
  const std::string text = payload.dump();
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), reinterpret_cast<const unsigned char*>(sk->data()));
  // The decoded key is wiped as soon as the signature exists.
  sodium_memzero(sk->data(), sk->size());
  return ToBase64Url(text) + "." +
         ToBase64Url(std::string_view(reinterpret_cast<char*>(sig), sizeof sig));
}

std::optional<FederationClaims> VerifyFederationToken(std::string_view token,
                                                      std::string_view public_key_hex,
                                                      std::string_view expected_kind, int64_t now,
                                                      std::string* why) {
  EnsureSodium();
  auto pk = FromHex(public_key_hex);
  if (!pk || pk->size() != crypto_sign_PUBLICKEYBYTES) return Refuse(why, "no key");
  // Checked before decoding, which bounds the work an oversized token can cause.
  if (token.size() > 4096) return Refuse(why, "too long");
  // Splits at the first dot. A second one would land in the signature half, where it is not a
  // base64url character and makes the decoding fail.
  const size_t dot = token.find('.');
  if (dot == std::string_view::npos) return Refuse(why, "malformed");
  auto payload = FromBase64Url(token.substr(0, dot));
  auto sig = FromBase64Url(token.substr(dot + 1));
  // crypto_sign_verify_detached takes no signature length and reads 64 bytes, so the size must be
  // checked first.
  if (!payload || !sig || sig->size() != crypto_sign_BYTES) return Refuse(why, "malformed");
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data()),
                                  reinterpret_cast<const unsigned char*>(payload->data()),
                                  payload->size(),
                                  reinterpret_cast<const unsigned char*>(pk->data())) != 0) {
    return Refuse(why, "bad signature");
  }
  Json p = Json::parse(*payload, nullptr, false);
  if (!p.is_object()) return Refuse(why, "malformed");
  FederationClaims c;
  // The types are checked before the get calls, which would throw on a mismatch. The email is
  // optional: when missing or not text it stays empty.
  if (!p.contains("kind") || !p["kind"].is_string() || !p.contains("sub") ||
      !p["sub"].is_string() || !p.contains("iat") || !p["iat"].is_number_integer() ||
      !p.contains("exp") || !p["exp"].is_number_integer()) {
    return Refuse(why, "malformed");
  }
  c.kind = p["kind"].get<std::string>();
  c.subject = p["sub"].get<std::string>();
  if (p.contains("email") && p["email"].is_string()) c.email = p["email"].get<std::string>();
  c.issued_at = p["iat"].get<int64_t>();
  c.expires_at = p["exp"].get<int64_t>();
  if (c.kind != expected_kind) return Refuse(why, "wrong kind");
  if (c.subject.empty() || c.subject.size() > 128) return Refuse(why, "bad subject");
  // The end of the lifetime has no allowance: a token is still accepted in the second it expires
  // and refused one second later.
  if (c.expires_at < now || c.issued_at > now + kClockSkewSeconds) return Refuse(why, "expired");
  return c;
}

}  // namespace backend
