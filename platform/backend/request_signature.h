#pragma once
// Every request names the application and carries an HMAC, made with the application's
// signature key, over the whole request: method, path, session token, body, the time and a
// fresh nonce. A server only answers clients configured for it, and refuses a replay.
#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

inline constexpr const char* kHeaderAppId = "X-App-Id";
inline constexpr const char* kHeaderTimestamp = "X-Timestamp";
inline constexpr const char* kHeaderNonce = "X-Nonce";
inline constexpr const char* kHeaderSignature = "X-Signature";
inline constexpr const char* kHeaderAuthorization = "Authorization";
// On every reply: the server's unix time (seconds), so a client can correct its clock.
inline constexpr const char* kHeaderServerTime = "X-Server-Time";

struct SignedParts {
  std::string_view app_id;
  int64_t unix_time = 0;
  std::string_view nonce;          // NewNonce(): 32 hex characters, never reused
  std::string_view method;         // "POST"
  std::string_view path;
  std::string_view authorization;  // the Authorization header's value, "" when none
  std::string_view body;
};

std::string NewNonce();
bool IsValidNonce(std::string_view nonce);

// Hex HMAC-SHA256 over every part.
std::string SignRequest(std::string_view signature_key, const SignedParts& parts);
bool VerifyRequestSignature(std::string_view signature_key, const SignedParts& parts,
                            std::string_view signature_hex);

}  // namespace backend
