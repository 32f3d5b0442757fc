// The settings file that points the game at a running backend: every field it needs arrives in
// the client settings, TLS included, and a bad file is refused with its reason.
#include "apps/game/backend_settings_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/backend/crypto_util.h"

namespace {

namespace fs = std::filesystem;

class BackendSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("skylatch-settings-" + backend::RandomHex(6));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "ca.pem") << "-----BEGIN CERTIFICATE-----\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the file with the good fields and the `extra` members.
  fs::path Write(const std::string& extra) {
    const fs::path p = dir_ / "backend.json";
    std::ofstream(p) << "{" << extra << (extra.empty() ? "" : ",") << "\"host\":\"game.example\","
                     << "\"port\":7820,\"app_id\":\"" << app_id_ << "\",\"signature_key\":\""
                     << key_ << "\"}";
    return p;
  }

  fs::path dir_;
  const std::string app_id_ = backend::GenerateApplicationKey();
  const std::string key_ = backend::GenerateApplicationKey();
};

TEST_F(BackendSettingsFile, TlsAndItsTrustedCertificatesReachTheClient) {
  const std::string ca = (dir_ / "ca.pem").string();
  backend::ClientSettings s;
  std::string error;
  ASSERT_TRUE(ReadBackendSettingsFile(Write("\"use_tls\":true,\"tls_ca_file\":\"" + ca + "\""), &s,
                                      &error))
      << error;
  EXPECT_EQ(s.host, "game.example");
  EXPECT_EQ(s.port, 7820);
  EXPECT_EQ(s.app_id, app_id_);
  EXPECT_EQ(s.signature_key, key_);
  EXPECT_TRUE(s.use_tls);
  EXPECT_EQ(s.tls_ca_file, ca);

  // Without the TLS fields the client speaks plain HTTP, as before.
  backend::ClientSettings plain;
  plain.use_tls = true;
  ASSERT_TRUE(ReadBackendSettingsFile(Write(""), &plain, &error)) << error;
  EXPECT_FALSE(plain.use_tls);
  EXPECT_TRUE(plain.tls_ca_file.empty());
}

TEST_F(BackendSettingsFile, BadFieldsAreRefusedWithTheirReason) {
  const std::string ca = (dir_ / "ca.pem").string();
  const std::string missing_ca = "\"use_tls\":true,\"tls_ca_file\":\"" + (dir_ / "no.pem").string() + "\"";
  const std::string ca_without_tls = "\"tls_ca_file\":\"" + ca + "\"";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"use_tls\":\"yes\"", "use_tls must be true or false"},
      {"\"tls_ca_file\":5", "tls_ca_file must be text"},
      {missing_ca, "cannot read the trusted certificates"},
      {ca_without_tls, "tls_ca_file is set but use_tls is not"},
      {"\"port\":\"7820\"", "port must be 1..65535"},
      {"\"port\":65536", "port must be 1..65535"},
      {"\"port\":0", "port must be 1..65535"},
      {"\"app_id\":\"x\"", "app_id"},
  };
  for (const auto& [extra, reason] : cases) {
    // A member given twice: nlohmann keeps the last, so the bad one goes last.
    const fs::path p = dir_ / "bad.json";
    std::ofstream(p) << "{\"host\":\"h\",\"port\":7820,\"app_id\":\"" << app_id_
                     << "\",\"signature_key\":\"" << key_ << "\"," << extra << "}";
    backend::ClientSettings s;
    std::string error;
    EXPECT_FALSE(ReadBackendSettingsFile(p, &s, &error)) << extra;
    EXPECT_NE(error.find(reason), std::string::npos) << extra << " -> " << error;
  }
  // The port's upper limit itself is accepted.
  backend::ClientSettings s;
  std::string error;
  const fs::path p = dir_ / "edge.json";
  std::ofstream(p) << "{\"port\":65535,\"app_id\":\"" << app_id_ << "\",\"signature_key\":\"" << key_
                   << "\"}";
  EXPECT_TRUE(ReadBackendSettingsFile(p, &s, &error)) << error;
  EXPECT_EQ(s.port, 65535);
  EXPECT_FALSE(ReadBackendSettingsFile(dir_ / "absent.json", &s, &error));
}

}  // namespace
