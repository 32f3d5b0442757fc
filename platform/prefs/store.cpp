/*
 * Holds preferences in memory and mirrors them to one JSON file. Getters and setters go through
 * Loaded, which reads the file on first use and again after the data root changed or Reload was
 * called; a setter then writes all values back at once. The single store has no lock, so calls
 * must not overlap between threads.
 */
#include "platform/prefs/store.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/paths.h"

namespace prefs {
namespace {

using Value = std::variant<std::string, int>;

struct Store {
  bool loaded = false;
  unsigned generation = 0;
  std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
  static Store store;
  return store;
}

void Load(Store& s) {
  s.values.clear();
  // Set before the read, so a missing or broken file counts as loaded and is not tried again on
  // every access.
  s.loaded = true;
  s.generation = RootGeneration();
  auto text = ReadFile(PreferencesFile());
  if (!text) return;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    slog::Warn("[prefs] preference file unreadable; starting empty");
    return;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      s.values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
               value.get<long long>() <= std::numeric_limits<int>::max()) {
      s.values.emplace(key, static_cast<int>(value.get<long long>()));
    } else {
      // 3000000000 does not fit an int and 1.5 is no integer, so both end up here. A dropped key
      // is also gone from the file after the next successful save.
      slog::Warn("[prefs] dropped unreadable preference " + key);
    }
  }
}

Store& Loaded() {
  Store& s = TheStore();
  if (!s.loaded || s.generation != RootGeneration()) Load(s);
  return s;
}

void Save(const Store& s) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : s.values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      doc[key] = *text;
    } else {
      doc[key] = std::get<int>(value);
    }
  }
  // Invalid UTF-8 is replaced instead of making dump throw. If the write fails, the new values
  // still hold in memory.
  auto result = WriteFileAtomic(PreferencesFile(), doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!result) slog::Warn("[prefs] could not save preferences: " + result.error);
}

}  // namespace

bool HasKey(std::string_view key) {
  const Store& s = Loaded();
  return s.values.find(key) != s.values.end();
}

std::optional<std::string> GetString(std::string_view key) {
  const Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  // A key stored as the other type reads as absent: after SetInt, GetString returns nothing though
  // HasKey is true.
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::nullopt;
}

std::optional<int> GetInt(std::string_view key) {
  const Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  if (const auto* number = std::get_if<int>(&it->second)) return *number;
  return std::nullopt;
}

void SetString(std::string_view key, std::string_view value) {
  Store& s = Loaded();
  s.values.insert_or_assign(std::string(key), Value(std::string(value)));
  Save(s);
}

void SetInt(std::string_view key, int value) {
  Store& s = Loaded();
  s.values.insert_or_assign(std::string(key), Value(value));
  Save(s);
}

void DeleteKey(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  Save(s);
}

void DeleteAll() {
  Store& s = Loaded();
  s.values.clear();
  Save(s);
}

// The old values stay in memory until the next access, which clears them and loads the file.
void Reload() { TheStore().loaded = false; }

}  // namespace prefs
