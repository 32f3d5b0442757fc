#include "platform/backend/request_signature.h"

#include <sodium.h>

#include "platform/backend/crypto_util.h"

namespace backend {
namespace {

std::string Mac(std::string_view key, std::string_view app_id, int64_t unix_time,
                std::string_view path, std::string_view body) {
  EnsureSodium();
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                              key.size());
  const std::string head = std::string(app_id) + "\n" + std::to_string(unix_time) + "\n" +
                           std::string(path) + "\n";
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(head.data()),
                                head.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()),
                                body.size());
  unsigned char out[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&state, out);
  return std::string(reinterpret_cast<char*>(out), sizeof out);
}

}  // namespace

std::string SignRequest(std::string_view signature_key, std::string_view app_id, int64_t unix_time,
                        std::string_view path, std::string_view body) {
  return ToHex(Mac(signature_key, app_id, unix_time, path, body));
}

bool VerifyRequestSignature(std::string_view signature_key, std::string_view app_id,
                            int64_t unix_time, std::string_view path, std::string_view body,
                            std::string_view signature_hex) {
  auto given = FromHex(signature_hex);
  if (!given || given->size() != crypto_auth_hmacsha256_BYTES) return false;
  const std::string expected = Mac(signature_key, app_id, unix_time, path, body);
  return sodium_memcmp(expected.data(), given->data(), expected.size()) == 0;
}

}  // namespace backend
