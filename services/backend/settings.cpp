/*
 * Turns text from a JSON file, environment variables and command-line flags into typed Settings
 * fields, then checks the combined result. Single-valued settings from every source go through
 * SetByName, which handles text, booleans and the password cost itself and looks up ranged
 * integers in kIntSettings, so one set of names and limits serves all three. Tables and the map of
 * federation keys are read only from JSON. Later sources overwrite earlier ones in place, so the
 * order of calls in ApplyFlags decides which wins. A failure stops the run but keeps what was
 * already written to the Settings.
 */
#include "services/backend/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/backend/crypto_util.h"
#include "platform/backend/json.h"

namespace backend_server {
namespace {

using backend::Json;

// Always returns false, so a caller can report and leave in one statement. A null error drops the
// text, which ApplyEnvironment relies on.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Accepts just these four spellings, in lower case; on anything else out keeps its old value.
bool ToBool(const std::string& text, bool& out) {
  if (text == "true" || text == "1") out = true;
  else if (text == "false" || text == "0") out = false;
  else return false;
  return true;
}

// Integer settings with their allowed range.
struct IntSetting {
  const char* name;
  int64_t min;
  int64_t max;
  // Exactly one of wide and narrow is set in each row, matching the field's type; SetByName writes
  // through narrow when wide is null.
  int64_t Settings::*wide;
  int Settings::*narrow;
};

// Both bounds are inclusive. A row with a narrow field needs a max that fits an int, because the
// value is cast after the range check. A row here also makes the setting available to JSON, the
// environment and flags at once.
const IntSetting kIntSettings[] = {
    {"session_ttl_seconds", 1, INT64_C(1) << 40, &Settings::session_ttl_seconds, nullptr},
    {"session_cache_entries", 0, INT64_C(1) << 24, &Settings::session_cache_entries, nullptr},
    {"session_cache_ms", 0, 3600000, &Settings::session_cache_ms, nullptr},
    {"threads", 1, 256, nullptr, &Settings::threads},
    {"password_checks_at_once", 1, 256, nullptr, &Settings::password_checks_at_once},
    {"password_checks_queued", 0, 4096, nullptr, &Settings::password_checks_queued},
    {"request_clock_skew_seconds", 1, 24 * 3600, &Settings::request_clock_skew_seconds, nullptr},
    {"replay_cache_entries", 1000, INT64_C(1) << 32, &Settings::replay_cache_entries, nullptr},
    {"listen_backlog", 1, 65535, nullptr, &Settings::listen_backlog},
    {"max_connections", 1, 1000000, nullptr, &Settings::max_connections},
    {"max_connections_per_address", 1, 1000000, nullptr, &Settings::max_connections_per_address},
    {"max_queued_requests", 1, 1000000, nullptr, &Settings::max_queued_requests},
    {"max_head_bytes", 1024, 1 << 20, &Settings::max_head_bytes, nullptr},
    {"max_body_bytes", 1024, INT64_C(1) << 30, &Settings::max_body_bytes, nullptr},
    {"header_timeout_ms", 1, 3600000, &Settings::header_timeout_ms, nullptr},
    {"body_timeout_ms", 1, 3600000, &Settings::body_timeout_ms, nullptr},
    {"min_body_bytes_per_second", 0, INT64_C(1) << 30, &Settings::min_body_bytes_per_second, nullptr},
    {"write_timeout_ms", 1, 3600000, &Settings::write_timeout_ms, nullptr},
    {"keep_alive_ms", 1, 3600000, &Settings::keep_alive_ms, nullptr},
    {"keep_alive_requests", 1, 1000000000, nullptr, &Settings::keep_alive_requests},
    {"sign_in_window_seconds", 1, 24 * 3600, &Settings::sign_in_window_seconds, nullptr},
    {"sign_in_failures_per_id", 1, 1000000000, nullptr, &Settings::sign_in_failures_per_id},
    {"sign_ins_per_id", 1, 1000000000, nullptr, &Settings::sign_ins_per_id},
    {"sign_in_failures_per_address", 1, 1000000000, nullptr,
     &Settings::sign_in_failures_per_address},
    {"sign_ins_per_address", 1, 1000000000, nullptr, &Settings::sign_ins_per_address},
    {"max_rows_per_account", 1, INT64_C(1) << 40, &Settings::max_rows_per_account, nullptr},
    {"max_bytes_per_account", 1024, INT64_C(1) << 50, &Settings::max_bytes_per_account, nullptr},
    {"account_bytes_in_flight", 1024, INT64_C(1) << 50, &Settings::account_bytes_in_flight, nullptr},
};

bool ToInt(const std::string& text, int64_t& out) {
  // Without this, strtoll would stop at once on the terminator and empty text would pass as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number: "10s" stops at the s and is refused. A number too large for
  // 64 bits comes back clamped to the largest value, which the callers' range checks then turn
  // down.
  if (*end != '\0') return false;
  out = v;
  return true;
}

// One setting by name from text (environment or flag).
bool SetByName(Settings& s, const std::string& name, const std::string& value, std::string* error) {
  int64_t n = 0;
  if (name == "bind") s.bind = value;
  else if (name == "port") {
    // The range is tested on the 64-bit value before the cast, so 65536 or a huge number is
    // refused, not cut down to some other port.
    if (!ToInt(value, n) || n < 0 || n > 65535) return Fail(error, "bad port");
    s.port = static_cast<int>(n);
  } else if (name == "database") s.database = value;
  else if (name == "port_file") s.port_file = value;
  else if (name == "app_id") s.app_id = value;
  else if (name == "signature_key") s.signature_key = value;
  else if (name == "password_cost") {
    if (!ParsePasswordCost(value, s.password_cost)) return Fail(error, "bad password_cost");
  } else if (name == "tls_certificate") s.tls_certificate = value;
  else if (name == "tls_private_key") s.tls_private_key = value;
  else if (name == "allow_plain_http") {
    if (!ToBool(value, s.allow_plain_http)) return Fail(error, "bad allow_plain_http");
  } else if (name == "federation_key_google") s.federation_public_keys["google"] = value;
  else if (name == "federation_key_facebook") s.federation_public_keys["facebook"] = value;
  else {
    // The name matched none of the special cases, so it is either a ranged integer or unknown. For
    // example "threads" with "300" parses, exceeds the row's max of 256 and fails as "bad
    // threads", leaving the field unchanged.
    for (const auto& setting : kIntSettings) {
      if (name != setting.name) continue;
      if (!ToInt(value, n) || n < setting.min || n > setting.max) return Fail(error, "bad " + name);
      if (setting.wide) s.*setting.wide = n;
      else s.*setting.narrow = static_cast<int>(n);
      return true;
    }
    // Refusing unknown names makes a misspelt key in the file or on the command line an error
    // instead of a silently kept default.
    return Fail(error, "unknown setting " + name);
  }
  return true;
}

}  // namespace

// Names are matched exactly, and out is written only on a match.
bool ParsePasswordCost(const std::string& text, PasswordCost& out) {
  if (text == "min") out = PasswordCost::Min;
  else if (text == "interactive") out = PasswordCost::Interactive;
  else if (text == "moderate") out = PasswordCost::Moderate;
  else return false;
  return true;
}

bool ApplySettingsJson(const std::string& text, Settings& s, std::string* error) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object,
  // so the next check covers both broken JSON and a wrong top-level type.
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) return Fail(error, "settings are not a JSON object");
  for (const auto& [k, v] : j.items()) {
    if (k == "federation_public_keys") {
      if (!v.is_object()) return Fail(error, "federation_public_keys must be an object");
      for (const auto& [kind, key] : v.items()) {
        if (!key.is_string()) return Fail(error, "federation key must be text");
        // Keys are merged by kind: kinds already present but not named here stay. Any kind is
        // accepted, while SetByName knows only google and facebook.
        s.federation_public_keys[kind] = key.get<std::string>();
      }
    } else if (k == "tables") {
      if (!v.is_array()) return Fail(error, "tables must be a list");
      // The list replaces the defaults rather than adding to them, so an empty array leaves no
      // tables.
      s.tables.clear();
      for (const auto& t : v) {
        if (!t.is_string()) return Fail(error, "table names must be text");
        s.tables.push_back(t.get<std::string>());
      }
    } else if (k.starts_with("_")) {
      continue;  // comments
    } else if (v.is_string()) {
      if (!SetByName(s, k, v.get<std::string>(), error)) return false;
    } else if (v.is_boolean()) {
      // Booleans and integers are turned back into text so that SetByName applies the same checks
      // as for flags. A mismatched type fails there: true for threads becomes "true", which is not
      // a number.
      if (!SetByName(s, k, v.get<bool>() ? "true" : "false", error)) return false;
    } else if (v.is_number_integer()) {
      if (!SetByName(s, k, std::to_string(v.get<int64_t>()), error)) return false;
    } else {
      // Reached by null, fractions such as 1.5, and arrays or objects under any other key.
      return Fail(error, "bad value for " + k);
    }
  }
  return true;
}

bool LoadSettingsFile(const std::string& path, Settings& s, std::string* error) {
  std::ifstream in(path);
  if (!in) return Fail(error, "cannot read settings file " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ApplySettingsJson(ss.str(), s, error);
}

// Only the names gathered here are looked up, so port_file and tables cannot come from the
// environment. A value that SetByName refuses leaves the setting as it was, and nothing is
// reported.
void ApplyEnvironment(Settings& s) {
  std::vector<std::string> names = {"bind", "port", "database", "app_id", "signature_key",
                                    "password_cost", "federation_key_google",
                                    "federation_key_facebook", "tls_certificate",
                                    "tls_private_key", "allow_plain_http"};
  for (const auto& setting : kIntSettings) names.push_back(setting.name);
  for (const auto& name : names) {
    std::string var = "SKYLATCH_BACKEND_";
    // For example threads is read from SKYLATCH_BACKEND_THREADS. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    for (char c : name) var += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(var.c_str())) SetByName(s, name, v, nullptr);
  }
}

bool ApplyFlags(int argc, char** argv, int first, Settings& s, std::string* error) {
  // Settings files are loaded in a pass of their own, so a flag wins over the file even when it
  // stands before --config. Several files apply in order, the last one winning. The bound keeps
  // argv[i + 1] in range; a trailing --config is reported by the loop below.
  for (int i = first; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--config") {
      if (!LoadSettingsFile(argv[i + 1], s, error)) return false;
    }
  }
  ApplyEnvironment(s);
  for (int i = first; i < argc; ++i) {
    std::string flag = argv[i];
    if (!flag.starts_with("--")) return Fail(error, "unexpected argument " + flag);
    if (i + 1 >= argc) return Fail(error, "missing value for " + flag);
    // Flags come strictly in pairs: the next argument is taken as the value whatever it looks
    // like, so "--allow-plain-http" needs an explicit "true".
    std::string value = argv[++i];
    if (flag == "--config") continue;
    std::string name = flag.substr(2);
    // Lets --max-body-bytes reach max_body_bytes; underscores work as well.
    for (auto& c : name) if (c == '-') c = '_';
    if (name == "db") name = "database";
    if (!SetByName(s, name, value, error)) return false;
  }
  return true;
}

// Holds the rules that span several settings or need a value to be present, which cannot be judged
// while sources are still being applied.
bool ValidateSettings(const Settings& s, std::string* error) {
  if (!backend::IsValidApplicationKey(s.app_id))
    return Fail(error, "app_id missing or not in the form <uuid><4 digits>");
  if (!backend::IsValidApplicationKey(s.signature_key))
    return Fail(error, "signature_key missing or not in the form <uuid><4 digits>");
  if (s.database.empty()) return Fail(error, "no database path");
  // True when exactly one of the two is empty; both set or both empty passes.
  if (s.tls_certificate.empty() != s.tls_private_key.empty())
    return Fail(error, "tls_certificate and tls_private_key go together");
  if (!IsLoopbackAddress(s.bind) && s.tls_certificate.empty() && !s.allow_plain_http)
    return Fail(error, "bind " + s.bind +
                           " reaches other machines: set tls_certificate and tls_private_key, or "
                           "allow_plain_http to send sessions and passwords in the clear");
  return true;
}

bool IsLoopbackAddress(const std::string& address) {
  return address == "localhost" || address == "::1" || address.starts_with("127.");
}

}  // namespace backend_server
