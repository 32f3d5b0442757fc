// Beyond loopback the server speaks TLS or does not start; a client that trusts its
// certificate is served, one that does not is refused.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "platform/backend/client.h"
#include "tests/services/backend/backend_process.h"

namespace {

using backend_test::Await;
using backend_test::BackendProcess;
using backend_test::RunBackend;

// A throwaway self-signed certificate for 127.0.0.1.
void MakeCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* x = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Validity starts a minute in the past, so a comparison in whole seconds cannot find the
  // certificate not yet valid, and ends in an hour.
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, which together with signing by its own key lets the
  // certificate act as its own CA file.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  // Verifiers match an IP address against the address entries of the subject alternative name, so
  // the common name alone would not do.
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
  X509_add_ext(x, san, -1);
  // X509_add_ext stored a copy, so this one is still the caller's to free.
  X509_EXTENSION_free(san);
  // The signature covers all the fields above, so signing has to come last.
  X509_sign(x, pkey, EVP_sha256());
  FILE* f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(pkey);
}

TEST(Tls, PlainHttpBeyondLoopbackNeedsAnExplicitChoice) {
  BackendProcess server;
  server.Set("bind", "0.0.0.0");
  // Exit status 2 is the refusal to start: the address reaches beyond loopback and no certificate
  // is set.
  EXPECT_EQ(RunBackend({"--config", server.ConfigFile().string(), "--port", "0"}), 2);
  server.Set("tls_certificate", (server.Dir() / "missing.pem").string());
  EXPECT_EQ(RunBackend({"--config", server.ConfigFile().string(), "--port", "0"}), 2)
      << "a certificate without its key";
}

TEST(Tls, TheServerServesTlsToClientsThatTrustItsCertificate) {
  BackendProcess server;
  const auto cert = server.Dir() / "cert.pem";
  const auto key = server.Dir() / "key.pem";
  MakeCertificate(cert, key);
  server.Set("tls_certificate", cert.string());
  server.Set("tls_private_key", key.string());
  ASSERT_TRUE(server.Start());

  auto trusting = server.ClientSettingsFor("trusting");
  trusting.use_tls = true;
  // Being self-signed, the server's certificate is also the trust anchor that verifies it.
  trusting.tls_ca_file = cert.string();
  backend::Client good;
  ASSERT_TRUE(good.Initialize(trusting));
  const auto r = Await(good, [&](auto d) { good.CustomSignUp("tls-user", "pw", d); });
  EXPECT_EQ(r.StatusCode(), "201") << r.ToString();
  EXPECT_TRUE(Await(good, [&](auto d) { good.GetUserInfo(d); }).IsSuccess());

  auto doubting = server.ClientSettingsFor("doubting");
  doubting.use_tls = true;  // the system's trusted certificates do not include it
  backend::Client unsure;
  // Initialize succeeds although the certificate is not trusted; the refusal shows only at the
  // first request.
  ASSERT_TRUE(unsure.Initialize(doubting));
  // The handshake fails before any HTTP answer, and the client reports that as status "0".
  EXPECT_EQ(Await(unsure, [&](auto d) { unsure.GetServerTime(d); }).StatusCode(), "0");

  backend::Client plain;  // plain HTTP to a TLS port gets no answer
  ASSERT_TRUE(plain.Initialize(server.ClientSettingsFor("plain")));
  EXPECT_FALSE(Await(plain, [&](auto d) { plain.GetServerTime(d); }).IsSuccess());
}

}  // namespace
