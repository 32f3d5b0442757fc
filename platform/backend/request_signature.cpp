/*
 * Computes and checks the HMAC-SHA256 that ties a request's parts to the application's key.
 * Signing and verifying both go through Mac(), which feeds the parts in one fixed order, so both
 * ends must fill SignedParts with the same bytes. Verification answers for the MAC alone: the
 * nonce's form and the time stamp's age are separate questions for the caller.
 */
#include "platform/backend/request_signature.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <sodium.h>

#include <memory>
#include <stdexcept>

#include "platform/backend/crypto_util.h"

namespace backend {
namespace {

constexpr size_t kMacBytes = 32;  // HMAC-SHA256

// OpenSSL's SHA-256 uses the processor's SHA instructions where there are any: a few times
// faster than libsodium's portable code over a request's body, on both ends of every request.
EVP_MAC* Hmac() {
  // Fetched once and shared by all threads, as a local static is initialised under the language's
  // own lock. A failed fetch stays null for the life of the process, and Mac() turns that into an
  // exception.
  static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  return mac;
}

struct FreeContext {
  void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};

void Add(EVP_MAC_CTX* ctx, std::string_view part) {
  // Each part with its length, so no two different requests give the same input.
  const std::string head = std::to_string(part.size()) + ":";
  EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(head.data()), head.size());
  EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(part.data()), part.size());
}

std::string Mac(std::string_view key, const SignedParts& p) {
  std::unique_ptr<EVP_MAC_CTX, FreeContext> ctx(Hmac() ? EVP_MAC_CTX_new(Hmac()) : nullptr);
  // A writable array because the OpenSSL call takes a char*; the 0 passed with it means the length
  // is taken from the terminator.
  char digest[] = "SHA256";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
  if (!ctx || EVP_MAC_init(ctx.get(), reinterpret_cast<const unsigned char*>(key.data()),
                           key.size(), params) != 1)
    throw std::runtime_error("HMAC-SHA256 unavailable");
  const std::string time = std::to_string(p.unix_time);
  // This order is part of the protocol: changing it, or adding a part, breaks signatures with the
  // other end.
  for (std::string_view part : {p.app_id, std::string_view(time), p.nonce, p.method, p.path,
                                p.authorization, p.body})
    Add(ctx.get(), part);
  unsigned char out[kMacBytes];
  size_t length = 0;
  if (EVP_MAC_final(ctx.get(), out, &length, sizeof out) != 1 || length != sizeof out)
    throw std::runtime_error("HMAC-SHA256 failed");
  return std::string(reinterpret_cast<char*>(out), sizeof out);
}

}  // namespace

std::string NewNonce() { return RandomHex(16); }

bool IsValidNonce(std::string_view nonce) {
  if (nonce.size() != 32) return false;
  for (char c : nonce) {
    // Upper-case hex is refused, so a nonce has one spelling.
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
  // The size must be settled first, since the comparison below reads 32 bytes from both buffers.
  if (!given || given->size() != kMacBytes) return false;
  const std::string expected = Mac(signature_key, parts);
  // Takes the same time wherever the first difference lies, so timing does not tell how much of a
  // guess was right.
  return sodium_memcmp(expected.data(), given->data(), expected.size()) == 0;
}

}  // namespace backend
