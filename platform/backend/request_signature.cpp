#include "platform/backend/request_signature.h"

#include <sodium.h>

#include "platform/backend/crypto_util.h"

namespace backend {
namespace {

void Add(crypto_auth_hmacsha256_state& state, std::string_view part) {
  // Each part with its length, so no two different requests give the same input.
  const std::string head = std::to_string(part.size()) + ":";
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(head.data()),
                                head.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                                part.size());
}

std::string Mac(std::string_view key, const SignedParts& p) {
  EnsureSodium();
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                              key.size());
  const std::string time = std::to_string(p.unix_time);
  for (std::string_view part : {p.app_id, std::string_view(time), p.nonce, p.method, p.path,
                                p.authorization, p.body})
    Add(state, part);
  unsigned char out[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&state, out);
  return std::string(reinterpret_cast<char*>(out), sizeof out);
}

}  // namespace

std::string NewNonce() { return RandomHex(16); }

bool IsValidNonce(std::string_view nonce) {
  if (nonce.size() != 32) return false;
  for (char c : nonce) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string SignRequest(std::string_view signature_key, const SignedParts& parts) {
  return ToHex(Mac(signature_key, parts));
}

bool VerifyRequestSignature(std::string_view signature_key, const SignedParts& parts,
                            std::string_view signature_hex) {
  auto given = FromHex(signature_hex);
  if (!given || given->size() != crypto_auth_hmacsha256_BYTES) return false;
  const std::string expected = Mac(signature_key, parts);
  return sodium_memcmp(expected.data(), given->data(), expected.size()) == 0;
}

}  // namespace backend
