/*
 * Turns raw bytes into text and back, and makes and compares the keys and secrets that the backend
 * code passes around as text. The encoders size a buffer for libsodium's closing NUL and trim it
 * afterwards, while the decoders return nullopt unless the whole input was consumed. Key
 * generation draws on libsodium's random source and goes through EnsureSodium first.
 */
#include "platform/backend/crypto_util.h"
#include "platform/backend/client_settings.h"

#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <mutex>

namespace backend {

bool EnsureSodium() {
  // The static is initialised once even when several threads arrive together. sodium_init returns
  // 1 when the library was already set up, so any value from 0 up counts as success.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::string ToHex(const unsigned char* data, size_t size) {
  // sodium_bin2hex also writes a closing NUL, hence the extra character that the resize below
  // removes: 2 bytes need a buffer of 5 and give 4 characters.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), data, size);
  out.resize(size * 2);
  return out;
}

std::string ToHex(std::string_view bytes) {
  return ToHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  size_t len = 0;
  const char* end = nullptr;
  // With an end pointer given, sodium_hex2bin stops at the first character that is not hex and
  // still reports success. Comparing `end` with the end of the input is what refuses "abzz"; empty
  // input gives an empty string.
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(),
                     hex.size(), nullptr, &len, &end) != 0 ||
      end != hex.data() + hex.size()) {
    return std::nullopt;
  }
  out.resize(len);
  return out;
}

std::string ToBase64Url(std::string_view bytes) {
  const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

std::optional<std::string> FromBase64Url(std::string_view text) {
  // The text's own length is more than enough room, as 4 characters decode to 3 bytes; `len` then
  // trims the result.
  std::string out(text.size(), '\0');
  size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(len);
  return out;
}

std::string RandomHex(size_t bytes) {
  EnsureSodium();
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  return ToHex(raw);
}

std::string HashSecret(std::string_view secret) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size(), nullptr, 0);
  return ToHex(digest, sizeof digest);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // Compare digests so the time taken does not depend on where the texts differ.
  const std::string da = HashSecret(a);
  const std::string db = HashSecret(b);
  // Both digests are 64 hex characters whatever the inputs, so da.size() fits both buffers.
  return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

SigningKeyPair GenerateSigningKeyPair() {
  EnsureSodium();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  SigningKeyPair pair{ToHex(pk, sizeof pk), ToHex(sk, sizeof sk)};
  // Wipes the raw secret key from the stack once its hex form is in the pair.
  sodium_memzero(sk, sizeof sk);
  return pair;
}

std::string GenerateApplicationKey() {
  const std::string h = RandomHex(16);
  char digits[5];
  // The draw is 0 to 9999, padded to four digits: 7 becomes "0007". The fifth character of the
  // buffer holds the NUL.
  std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(randombytes_uniform(10000)));
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20, 12) + digits;
}

bool IsValidApplicationKey(const std::string& key) {
  if (key.size() != 40) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    // Positions 8, 13, 18 and 23 hold the dashes of the UUID and 36 to 39 the decimal digits.
    // Uppercase hex is refused.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (i >= 36) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    } else if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f')) {
      return false;
    }
  }
  return true;
}

}  // namespace backend
