/*
 * Puts typed reads and writes on top of the platform's preference store. Reads may also write:
 * when an entry is missing or unreadable, the caller's default is saved, so the first default used
 * for a key is what later callers get, whatever default they pass.
 */
#include "client/data/pref.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "platform/prefs/store.h"

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Ignores case and surrounding blanks, so " TRUE " is true; other texts, "1" included, give
// nullopt.
std::optional<bool> ParseBool(std::string text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace

bool Pref::GetBool(std::string_view key, bool defaultValue) {
  if (!prefs::HasKey(key)) prefs::SetString(key, BoolText(defaultValue));
  if (auto stored = prefs::GetString(key)) {
    if (auto value = ParseBool(*stored)) return *value;
  }
  // Unreadable value: repaired with the caller's default.
  prefs::DeleteKey(key);
  prefs::SetString(key, BoolText(defaultValue));
  return defaultValue;
}

void Pref::SetBool(std::string_view key, bool value) { prefs::SetString(key, BoolText(value)); }

// On a missing key this stores the opposite of the default: false ends up as "True".
void Pref::SwitchBool(std::string_view key, bool defaultValue) { SetBool(key, !GetBool(key, defaultValue)); }

int Pref::GetInt(std::string_view key, int defaultValue) {
  if (auto stored = prefs::GetInt(key)) return *stored;
  // Missing (or held in the text form, which no caller does): store the default.
  prefs::SetInt(key, defaultValue);
  return defaultValue;
}

void Pref::SetInt(std::string_view key, int value) { prefs::SetInt(key, value); }

// Toggles by parity: 0 gives 1, 1 gives 0, and a stored 4 gives 1.
void Pref::SwitchInt(std::string_view key, int defaultValue) { SetInt(key, (GetInt(key, defaultValue) + 1) % 2); }

bool Pref::HasKey(std::string_view key) { return prefs::HasKey(key); }

void Pref::DeleteAll() { prefs::DeleteAll(); }
