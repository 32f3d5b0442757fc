#pragma once
// Starts a real skylatch-backend on a free loopback port with its own folder, settings and keys,
// and offers the helpers the service tests share.
#include <gtest/gtest.h>

#include <memory>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "platform/backend/client.h"
#include "platform/backend/crypto_util.h"
#include "platform/backend/json.h"
#include "platform/backend/sign_in_provider.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_dir.h"

namespace backend_test {

class BackendProcess {
 public:
  // `port` 0 picks a free one.
  explicit BackendProcess(int port = 0);
  ~BackendProcess();

  bool Start();
  // SIGTERM and wait; the exit status (0 = stopped cleanly), -1 when it did not stop.
  int Stop();
  // SIGKILL and wait: the server gets no chance to finish anything.
  void Kill();
  // Starts again on the port it had, with the same folder, settings and keys.
  bool Restart();
  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path Database() const { return dir_ / "backend.db"; }

  backend::ClientSettings ClientSettingsFor(const std::string& client_name) const;
  backend::ProviderSettings Provider(backend::ProviderKind kind, const std::string& profile) const;

  // Runs `skylatch-backend admin --config ... args`; returns the exit code.
  int Admin(const std::vector<std::string>& args, std::string* out = nullptr) const;
  // Changes one setting of the server's settings file (takes effect at the next Start).
  void Set(const std::string& key, backend::Json value);
  std::filesystem::path ConfigFile() const { return config_; }

 private:
  void WriteSettings() const;

  backend::Json settings_;
  std::filesystem::path dir_;
  std::filesystem::path config_;
  std::string app_id_;
  std::string signature_key_;
  backend::SigningKeyPair google_;
  backend::SigningKeyPair facebook_;
  int requested_port_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// Runs skylatch-backend with `args` to its end; its standard output into *out. The exit code.
int RunBackend(const std::vector<std::string>& args, std::string* out = nullptr);

using test_support::TempDir;

// Issues an asynchronous call and polls until its completion ran (or the time-out passed).
template <class Start>
backend::Result Await(backend::Client& client, Start start, double seconds = test_support::kHangGuardSeconds) {
  std::optional<backend::Result> result;
  start([&](const backend::Result& r) { result = r; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!result && std::chrono::steady_clock::now() < end) {
    client.Poll();
    if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return result ? *result : backend::Result::LocalFailure("TestTimeout", "no completion");
}

// One real server shared by every test of a suite, and clients signed up on it.
class ServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new BackendProcess();
    ASSERT_TRUE(server_->Start());
  }
  static void TearDownTestSuite() {
    server_->Stop();
    delete server_;
    server_ = nullptr;
  }
  // A client of a new account with this custom id.
  static std::unique_ptr<backend::Client> SignedIn(const std::string& id) {
    auto c = std::make_unique<backend::Client>();
    EXPECT_TRUE(c->Initialize(server_->ClientSettingsFor(id)));
    const backend::Result r = Await(*c, [&](auto d) { c->CustomSignUp(id, "pw-" + id, d); });
    EXPECT_TRUE(r.IsSuccess()) << r.ToString();
    return c;
  }
  static inline BackendProcess* server_ = nullptr;
};

// Polls until `done()` holds or the hang guard ends the wait.
template <class Done>
bool PollUntil(backend::Client& client, Done done, double seconds = test_support::kHangGuardSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    client.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace backend_test
