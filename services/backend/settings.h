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
  // Sessions checked lately are kept in memory, so a request's session costs no database read:
  // at most this many, each for at most session_cache_ms (a sign-out or an account change made
  // by this server drops one at once; one made by another process, such as an admin command, is
  // seen within that time). 0 entries or 0 ms reads every session from the database.
  int64_t session_cache_entries = 65536;
  int64_t session_cache_ms = 2000;
  PasswordCost password_cost = PasswordCost::Interactive;
  // Password hashes made or checked at once (each takes the cost's memory, 64 MiB when
  // interactive), and how many more may wait for a turn; past that, 503 with Retry-After.
  int password_checks_at_once = 2;
  int password_checks_queued = 2;
  std::vector<std::string> tables = {"UserInfo", "CharacterInfo", "UserRank"};
  int threads = 8;
  // A signed request is accepted this long either side of the server's clock, and its nonce
  // is remembered that long so a replay is refused. Clients correct their clock from the
  // server's answers, so the window only has to cover the time a request travels.
  int64_t request_clock_skew_seconds = 120;
  // Most nonces remembered at once; past it requests are refused (503) rather than let
  // through unchecked.
  int64_t replay_cache_entries = 4000000;

  // The HTTP front.
  int listen_backlog = 512;
  int max_connections = 1024;
  // Connections from one client address at once; a game client opens one or two.
  int max_connections_per_address = 256;
  int max_queued_requests = 1024;
  int64_t max_head_bytes = 16 * 1024;
  int64_t max_body_bytes = 1 << 20;  // whatever the transfer encoding
  int64_t header_timeout_ms = 10000;  // from a request's first byte to the end of its head
  int64_t body_timeout_ms = 10000;   // from the end of a head to the end of its body
  // After its first second a body must arrive at least this fast on average, or 408.
  int64_t min_body_bytes_per_second = 4096;
  int64_t write_timeout_ms = 10000;
  int64_t keep_alive_ms = 5000;  // idle time between requests
  int keep_alive_requests = 1000;
  // TLS: served when both are set. Binding beyond loopback without them needs
  // allow_plain_http, an explicit choice to send sessions and passwords in the clear.
  std::string tls_certificate;  // PEM file
  std::string tls_private_key;  // PEM file
  bool allow_plain_http = false;

  // Custom sign-ins (and sign-ups) limited in a window, per id from one client address and per
  // client address.
  int64_t sign_in_window_seconds = 60;
  int sign_in_failures_per_id = 5;
  int sign_ins_per_id = 20;
  int sign_in_failures_per_address = 20;
  int sign_ins_per_address = 120;

  // Per-account storage quotas over all tables.
  int64_t max_rows_per_account = 1000;
  int64_t max_bytes_per_account = 16 << 20;
  // Stored bytes one account's requests may hold in memory at once, each up to an eighth of it,
  // besides one large read at a time (which may read all the account keeps); past that, 503
  // with Retry-After.
  int64_t account_bytes_in_flight = 8 << 20;
};

// True when the address reaches this machine only.
bool IsLoopbackAddress(const std::string& address);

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
