/*
 * Runs the real backend executable as a child process and hands out settings that match it. The
 * constructor makes a private temporary directory and a settings file with fresh keys; starting
 * the server on that file yields the port, which client settings need, so they are asked for after
 * a start. A positive pid_ marks a child that still has to be reaped, and the stopping paths reset
 * it. Admin commands run as separate short processes on the same settings file.
 */
#include "tests/services/backend/backend_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/prefs/atomic_file.h"
#include "platform/backend/json.h"
#include "tests/support/spawn_with_log.h"

namespace backend_test {
namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& out_file) {
  return test_support::SpawnWithLog(args, out_file, 0600);
}

}  // namespace

BackendProcess::BackendProcess(int port) : requested_port_(port) {
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer and not a
  // temporary string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "skylatch-srv-XXXXXX").string();
  dir_ = mkdtemp(tmpl.data());
  config_ = dir_ / "settings.json";
  app_id_ = backend::GenerateApplicationKey();
  signature_key_ = backend::GenerateApplicationKey();
  google_ = backend::GenerateSigningKeyPair();
  facebook_ = backend::GenerateSigningKeyPair();
  backend::Json& cfg = settings_;
  cfg = backend::Json::object();
  cfg["bind"] = "127.0.0.1";
  cfg["database"] = (dir_ / "backend.db").string();
  cfg["app_id"] = app_id_;
  cfg["signature_key"] = signature_key_;
  // The server gets only the public halves; Provider hands out the secret halves that sign the
  // tokens.
  cfg["federation_public_keys"] = {{"google", google_.public_key_hex},
                                   {"facebook", facebook_.public_key_hex}};
  cfg["password_cost"] = "min";  // keeps the suite fast; the default stays interactive
  // Every suite signs up its accounts from 127.0.0.1; the limit tests set their own.
  cfg["sign_ins_per_address"] = 1000000;
  cfg["sign_in_failures_per_address"] = 1000000;
  // Suites sign up many accounts at once; the password check test sets its own queue.
  cfg["password_checks_queued"] = 4096;
  WriteSettings();
}

// Changes only the kept settings and the file, so call it before a start that should use the
// value.
void BackendProcess::Set(const std::string& key, backend::Json value) {
  settings_[key] = std::move(value);
  WriteSettings();
}

// The temporary stream closes at the end of the statement, so the file is complete on return.
void BackendProcess::WriteSettings() const { std::ofstream(config_) << settings_.dump(2); }

// Waits for the process to end before reading its output. The result is -1 both when it could not
// start and when a signal ended it.
int RunBackend(const std::vector<std::string>& args, std::string* out) {
  TempDir dir;
  std::vector<std::string> argv{SKYLATCH_BACKEND_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto out_file = dir.Path() / "out";
  const pid_t pid = Spawn(argv, out_file);
  if (pid <= 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = prefs::ReadFile(out_file).value_or("");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BackendProcess::~BackendProcess() {
  Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool BackendProcess::Start() {
  const auto port_file = dir_ / "port";
  // A port file left by an earlier run would be read at once as the new server's answer.
  std::filesystem::remove(port_file);
  // A restart keeps the port, as a real one would.
  const int port = port_ > 0 ? port_ : requested_port_;
  pid_ = Spawn({SKYLATCH_BACKEND_EXE, "--config", config_.string(), "--port",
                std::to_string(port), "--port-file", port_file.string()},
               dir_ / "server.out");
  if (pid_ <= 0) return false;
  // Up to 1000 tries 5 ms apart, about five seconds. On a timeout pid_ stays set, so Stop can
  // still end the child.
  for (int i = 0; i < 1000; ++i) {
    const std::string text = prefs::ReadFile(port_file).value_or("");
    if (!text.empty() && text.back() == '\n') {  // the server writes the line whole
      port_ = std::atoi(text.c_str());
      return port_ > 0;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Returns the exit code, or 128 plus the signal number: 143 if SIGTERM (15) itself ended the
// server. -1 means no child, or one that had to be killed after about five seconds.
int BackendProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

void BackendProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

// Does not end a running server; call Stop or Kill first.
bool BackendProcess::Restart() {
  if (port_ > 0) requested_port_ = port_;
  return Start();
}

backend::ClientSettings BackendProcess::ClientSettingsFor(const std::string& client_name) const {
  backend::ClientSettings s;
  s.host = "127.0.0.1";
  s.port = port_;
  s.app_id = app_id_;
  s.signature_key = signature_key_;
  s.timeout_seconds = 10;
  s.sync_timeout_seconds = 5;
  s.data_dir = dir_ / "clients" / client_name;
  return s;
}

backend::ProviderSettings BackendProcess::Provider(backend::ProviderKind kind,
                                                   const std::string& profile) const {
  backend::ProviderSettings p;
  p.kind = kind;
  p.secret_key_hex = kind == backend::ProviderKind::GamesServices ? google_.secret_key_hex
                                                                  : facebook_.secret_key_hex;
  p.profile_id = profile;
  p.email = profile + "@example.test";
  return p;
}

int BackendProcess::Admin(const std::vector<std::string>& args, std::string* out) const {
  std::vector<std::string> argv{SKYLATCH_BACKEND_EXE, "admin", "--config", config_.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto out_file = dir_ / "admin.out";
  const pid_t pid = Spawn(argv, out_file);
  if (pid <= 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = prefs::ReadFile(out_file).value_or("");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace backend_test
