#pragma once
// Small wrappers over libsodium shared by the client, the sign-in stand-ins and the server.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// Calls sodium_init once; false when libsodium cannot be used.
bool EnsureSodium();

std::string ToHex(const unsigned char* data, size_t size);
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

std::string ToBase64Url(std::string_view bytes);
std::optional<std::string> FromBase64Url(std::string_view text);

// Random bytes as lowercase hex (2 * bytes characters).
std::string RandomHex(size_t bytes);

// BLAKE2b-256 of the text, as hex: how secrets (session tokens, guest keys) are stored.
std::string HashSecret(std::string_view secret);

// Constant-time comparison of two texts of any length.
bool SameSecret(std::string_view a, std::string_view b);

// Ed25519 key pair as hex (public 64 characters, secret 128 characters).
struct SigningKeyPair {
  std::string public_key_hex;
  std::string secret_key_hex;
};
SigningKeyPair GenerateSigningKeyPair();

// A fresh application id and signature key in the service's form: a lowercase UUID
// (8-4-4-4-12 hex) followed by four decimal digits, 40 characters each.
std::string GenerateApplicationKey();
// True when the text has that form.
bool IsValidApplicationKey(const std::string& key);

}  // namespace backend
