#pragma once
// The server's TLS context from a certificate and key in PEM files (TLS 1.2 at least).
#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace backend_server {

struct SslCtxFree {
  void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using TlsContext = std::unique_ptr<SSL_CTX, SslCtxFree>;

// Null (with the reason) when the files cannot be used.
TlsContext MakeServerTls(const std::string& certificate_file, const std::string& key_file,
                         std::string* error);

}  // namespace backend_server
