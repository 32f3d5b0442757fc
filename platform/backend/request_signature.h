#pragma once
// Every request names the application and carries an HMAC over its path and body made with
// the application's signature key, so a server only answers clients configured for it.
#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

inline constexpr const char* kHeaderAppId = "X-App-Id";
inline constexpr const char* kHeaderTimestamp = "X-Timestamp";
inline constexpr const char* kHeaderSignature = "X-Signature";
inline constexpr const char* kHeaderAuthorization = "Authorization";

// Hex HMAC-SHA256 over app id, unix time (seconds), path and body.
std::string SignRequest(std::string_view signature_key, std::string_view app_id, int64_t unix_time,
                        std::string_view path, std::string_view body);

bool VerifyRequestSignature(std::string_view signature_key, std::string_view app_id,
                            int64_t unix_time, std::string_view path, std::string_view body,
                            std::string_view signature_hex);

}  // namespace backend
