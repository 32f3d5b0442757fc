#pragma once
// Settings of skylatch-backend. Read from a JSON settings file, then SKYLATCH_BACKEND_* variables
// of the environment, then command-line flags (each later source wins). No key is built in:
// apps/backend/dev-settings.json holds development values and says so.
#include <map>
#include <string>
#include <vector>

namespace backend_server {

enum class PasswordCost { Min, Interactive, Moderate };

struct Settings {
  std::string bind = "127.0.0.1";
  int port = 7820;               // 0 picks a free port
  std::string database = "backend.db";
  std::string port_file;         // when set, the chosen port is written there once listening
  std::string app_id;            // the clients' application id
  std::string signature_key;     // the clients' request signature key (a secret)
  // Federation kind -> Ed25519 public key (hex) of that sign-in provider.
  std::map<std::string, std::string> federation_public_keys;
  int64_t session_ttl_seconds = 14 * 24 * 3600;
  PasswordCost password_cost = PasswordCost::Interactive;
  std::vector<std::string> tables = {"UserInfo", "CharacterInfo", "UserRank"};
  int threads = 8;
  int64_t request_clock_skew_seconds = 600;
};

// Each returns false and fills *error on a bad value.
bool LoadSettingsFile(const std::string& path, Settings& s, std::string* error);
bool ApplySettingsJson(const std::string& text, Settings& s, std::string* error);
void ApplyEnvironment(Settings& s);
// Loads --config, then the environment, then the other flags; unknown flags are an error.
bool ApplyFlags(int argc, char** argv, int first, Settings& s, std::string* error);
// The checks the server needs before it starts.
bool ValidateSettings(const Settings& s, std::string* error);

bool ParsePasswordCost(const std::string& text, PasswordCost& out);

}  // namespace backend_server
