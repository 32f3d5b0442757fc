#pragma once
// Secrets (the sign-in password) live here, in their own file readable only by the user
// (mode 0600), never in account.json and never in a log line.
#include <optional>
#include <string>
#include <string_view>

namespace prefs::credentials {

// False when the secret could not be stored; the caller must then keep it where it was.
bool Set(std::string_view key, std::string_view secret);
std::optional<std::string> Get(std::string_view key);
bool Erase(std::string_view key);

}  // namespace prefs::credentials
