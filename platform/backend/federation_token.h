#pragma once
// Tokens of the local sign-in provider stand-ins: "<payload>.<signature>", both base64url,
// the payload a JSON object signed with the provider's Ed25519 secret key. The server holds
// only the public key and accepts a token whose signature, kind and lifetime check out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Federation kinds as they travel.
inline constexpr const char* kFederationGamesServices = "google";
inline constexpr const char* kFederationSocial = "facebook";

struct FederationClaims {
  std::string kind;     // kFederationGamesServices or kFederationSocial
  std::string subject;  // the provider's stable id of the local profile
  std::string email;
  int64_t issued_at = 0;   // unix seconds
  int64_t expires_at = 0;  // unix seconds
};

// Empty text when the secret key is not a valid Ed25519 secret key in hex.
std::string IssueFederationToken(const FederationClaims& claims, std::string_view secret_key_hex);

// The claims when the token is well formed, signed by the key, of the expected kind and
// within its lifetime at `now`; otherwise nullopt and a short reason in *why.
std::optional<FederationClaims> VerifyFederationToken(std::string_view token,
                                                      std::string_view public_key_hex,
                                                      std::string_view expected_kind, int64_t now,
                                                      std::string* why = nullptr);

}  // namespace backend
