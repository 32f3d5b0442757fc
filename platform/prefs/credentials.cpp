/*
 * Keeps pairs of key and secret as one JSON object on disk. Nothing is cached: every call reads
 * the whole file, and a change writes the whole file back with mode 0600.
 */
#include "platform/prefs/credentials.h"

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/paths.h"

namespace prefs::credentials {
namespace {

constexpr unsigned kSecretMode = 0600;

nlohmann::json ReadAll() {
  auto text = ReadFile(CredentialsFile());
  if (!text) return nlohmann::json::object();
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so takes
  // the same path as a wrong top-level type.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    slog::Warn("[prefs] credential file unreadable; treated as empty");
    return nlohmann::json::object();
  }
  return doc;
}

bool WriteAll(const nlohmann::json& doc) {
  auto result = WriteFileAtomic(CredentialsFile(), doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kSecretMode);
  if (!result) slog::Warn("[prefs] could not save credentials: " + result.error);
  return result.ok;
}

}  // namespace

bool Set(std::string_view key, std::string_view secret) {
  nlohmann::json doc = ReadAll();
  doc[std::string(key)] = std::string(secret);
  return WriteAll(doc);
}

std::optional<std::string> Get(std::string_view key) {
  nlohmann::json doc = ReadAll();
  auto it = doc.find(std::string(key));
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool Erase(std::string_view key) {
  nlohmann::json doc = ReadAll();
  // A key that is not there counts as erased, and the file is left alone.
  if (doc.erase(std::string(key)) == 0) return true;
  return WriteAll(doc);
}

}  // namespace prefs::credentials
