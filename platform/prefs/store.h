#pragma once
// The device preference store: text and integer values by key, kept in one JSON file under
// the data root and rewritten atomically on every change. Main thread only.
// Each key holds one form; reading it in the other form gives nothing.
#include <optional>
#include <string>
#include <string_view>

namespace prefs {

bool HasKey(std::string_view key);
std::optional<std::string> GetString(std::string_view key);
std::optional<int> GetInt(std::string_view key);
void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void DeleteKey(std::string_view key);
void DeleteAll();

// Forgets the in-memory copy so the next access reads the file again (tests, root switch).
void Reload();

}  // namespace prefs
