#include "services/backend/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/backend/crypto_util.h"
#include "platform/backend/json.h"

namespace backend_server {
namespace {

using backend::Json;

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool ToInt(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = v;
  return true;
}

// One setting by name from text (environment or flag).
bool SetByName(Settings& s, const std::string& name, const std::string& value, std::string* error) {
  int64_t n = 0;
  if (name == "bind") s.bind = value;
  else if (name == "port") {
    if (!ToInt(value, n) || n < 0 || n > 65535) return Fail(error, "bad port");
    s.port = static_cast<int>(n);
  } else if (name == "database") s.database = value;
  else if (name == "port_file") s.port_file = value;
  else if (name == "app_id") s.app_id = value;
  else if (name == "signature_key") s.signature_key = value;
  else if (name == "session_ttl_seconds") {
    if (!ToInt(value, n) || n <= 0) return Fail(error, "bad session_ttl_seconds");
    s.session_ttl_seconds = n;
  } else if (name == "password_cost") {
    if (!ParsePasswordCost(value, s.password_cost)) return Fail(error, "bad password_cost");
  } else if (name == "threads") {
    if (!ToInt(value, n) || n < 1 || n > 256) return Fail(error, "bad threads");
    s.threads = static_cast<int>(n);
  } else if (name == "federation_key_google") s.federation_public_keys["google"] = value;
  else if (name == "federation_key_facebook") s.federation_public_keys["facebook"] = value;
  else return Fail(error, "unknown setting " + name);
  return true;
}

}  // namespace

bool ParsePasswordCost(const std::string& text, PasswordCost& out) {
  if (text == "min") out = PasswordCost::Min;
  else if (text == "interactive") out = PasswordCost::Interactive;
  else if (text == "moderate") out = PasswordCost::Moderate;
  else return false;
  return true;
}

bool ApplySettingsJson(const std::string& text, Settings& s, std::string* error) {
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) return Fail(error, "settings are not a JSON object");
  for (const auto& [k, v] : j.items()) {
    if (k == "federation_public_keys") {
      if (!v.is_object()) return Fail(error, "federation_public_keys must be an object");
      for (const auto& [kind, key] : v.items()) {
        if (!key.is_string()) return Fail(error, "federation key must be text");
        s.federation_public_keys[kind] = key.get<std::string>();
      }
    } else if (k == "tables") {
      if (!v.is_array()) return Fail(error, "tables must be a list");
      s.tables.clear();
      for (const auto& t : v) {
        if (!t.is_string()) return Fail(error, "table names must be text");
        s.tables.push_back(t.get<std::string>());
      }
    } else if (k.starts_with("_")) {
      continue;  // comments
    } else if (v.is_string()) {
      if (!SetByName(s, k, v.get<std::string>(), error)) return false;
    } else if (v.is_number_integer()) {
      if (!SetByName(s, k, std::to_string(v.get<int64_t>()), error)) return false;
    } else {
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

void ApplyEnvironment(Settings& s) {
  static const char* names[] = {"bind", "port", "database", "app_id", "signature_key",
                                "session_ttl_seconds", "password_cost", "threads",
                                "federation_key_google", "federation_key_facebook"};
  for (const char* name : names) {
    std::string var = "SKYLATCH_BACKEND_";
    for (const char* c = name; *c; ++c) var += static_cast<char>(std::toupper(*c));
    if (const char* v = std::getenv(var.c_str())) SetByName(s, name, v, nullptr);
  }
}

bool ApplyFlags(int argc, char** argv, int first, Settings& s, std::string* error) {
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
    std::string value = argv[++i];
    if (flag == "--config") continue;
    std::string name = flag.substr(2);
    for (auto& c : name) if (c == '-') c = '_';
    if (name == "db") name = "database";
    if (!SetByName(s, name, value, error)) return false;
  }
  return true;
}

bool ValidateSettings(const Settings& s, std::string* error) {
  if (!backend::IsValidApplicationKey(s.app_id))
    return Fail(error, "app_id missing or not in the form <uuid><4 digits>");
  if (!backend::IsValidApplicationKey(s.signature_key))
    return Fail(error, "signature_key missing or not in the form <uuid><4 digits>");
  if (s.database.empty()) return Fail(error, "no database path");
  return true;
}

}  // namespace backend_server
