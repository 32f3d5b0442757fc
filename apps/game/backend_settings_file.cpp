/*
 * Loads the client settings from a JSON object, checking one field after another and stopping at
 * the first bad one. The checks work on a copy of the caller's settings, which replaces them only
 * after the last check has passed, so a failed read leaves them as they were.
 */
#include "apps/game/backend_settings_file.h"

#include <fstream>

#include <nlohmann/json.hpp>

bool ReadBackendSettingsFile(const std::filesystem::path& path, backend::ClientSettings* out,
                             std::string* error) {
  const std::string name = path.string();
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + name;
    return false;
  }
  // With exceptions off, malformed JSON comes back as a discarded value, which the next test
  // catches.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    *error = name + " is not a JSON object";
    return false;
  }
  auto fail = [&](const std::string& why) {
    *error = name + ": " + why;
    return false;
  };
  // The file alone says whether TLS is used: without the fields the client speaks plain HTTP.
  backend::ClientSettings s = *out;
  s.use_tls = false;
  s.tls_ca_file.clear();
  // An absent key counts as success and leaves the value already in the copy, so only a wrong type
  // fails here. Required fields therefore need their own test for a usable value.
  auto text = [&](const char* key, std::string& into) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    into = it->get<std::string>();
    return true;
  };
  if (!text("host", s.host) || s.host.empty()) return fail("host must be text");
  auto port = j.find("port");
  // The range is tested in 64 bits before the value is narrowed to int, so 4294967297 is refused
  // rather than wrapping to 1.
  if (port == j.end() || !port->is_number_integer() || port->get<int64_t>() <= 0 ||
      port->get<int64_t>() > 65535)
    return fail("port must be 1..65535");
  s.port = port->get<int>();
  if (!text("app_id", s.app_id) || !backend::IsValidApplicationKey(s.app_id))
    return fail("needs the service's app_id");
  if (!text("signature_key", s.signature_key) || !backend::IsValidApplicationKey(s.signature_key))
    return fail("needs the service's signature_key");
  if (auto tls = j.find("use_tls"); tls != j.end()) {
    if (!tls->is_boolean()) return fail("use_tls must be true or false");
    s.use_tls = tls->get<bool>();
  }
  if (!text("tls_ca_file", s.tls_ca_file)) return fail("tls_ca_file must be text");
  if (!s.tls_ca_file.empty()) {
    if (!s.use_tls) return fail("tls_ca_file is set but use_tls is not");
    std::error_code ec;
    // A relative path is looked up from the working directory, not from the settings file's
    // folder.
    if (!std::filesystem::is_regular_file(s.tls_ca_file, ec))
      return fail("cannot read the trusted certificates " + s.tls_ca_file);
  }
  *out = std::move(s);
  return true;
}
