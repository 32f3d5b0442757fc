/*
 * Builds the server's TLS context step by step; the first step that fails ends it with a null
 * context and a reason carrying OpenSSL's own error text.
 */
#include "services/backend/tls_context.h"

#include <openssl/err.h>

namespace backend_server {
namespace {

std::string LastTlsError() {
  const unsigned long e = ERR_get_error();
  // ERR_get_error takes only the oldest entry; dropping the rest keeps them out of the next
  // failure's message.
  ERR_clear_error();
  if (e == 0) return "unknown TLS error";
  char text[256];
  ERR_error_string_n(e, text, sizeof text);
  return text;
}

}  // namespace

TlsContext MakeServerTls(const std::string& certificate_file, const std::string& key_file,
                         std::string* error) {
  TlsContext ctx(SSL_CTX_new(TLS_server_method()));
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + LastTlsError();
    return TlsContext();
  };
  if (!ctx) return fail("no TLS context");
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  // A retried SSL_write may then pass the same bytes from another address, as after a buffer was
  // reallocated.
  SSL_CTX_set_mode(ctx.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_use_certificate_chain_file(ctx.get(), certificate_file.c_str()) != 1)
    return fail("cannot use certificate " + certificate_file);
  if (SSL_CTX_use_PrivateKey_file(ctx.get(), key_file.c_str(), SSL_FILETYPE_PEM) != 1)
    return fail("cannot use private key " + key_file);
  if (SSL_CTX_check_private_key(ctx.get()) != 1) return fail("key does not match certificate");
  return ctx;
}

}  // namespace backend_server
