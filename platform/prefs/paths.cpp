/*
 * Works out where the data folder is on each call, from the override if one is set, else from the
 * environment. SetDataRoot also raises a counter, which tells stores that hold loaded data to read
 * again.
 */
#include "platform/prefs/paths.h"

#include <cstdlib>

namespace prefs {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}

unsigned& Generation() {
  static unsigned generation = 0;
  return generation;
}

std::filesystem::path DefaultRoot() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset.
  if (xdg && *xdg) return std::filesystem::path(xdg) / "skylatch";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "skylatch";
  return std::filesystem::current_path() / "skylatch-data";
}

}  // namespace

void SetDataRoot(const std::filesystem::path& path) {
  Override() = path;
  ++Generation();
}

std::filesystem::path DataRoot() { return Override().empty() ? DefaultRoot() : Override(); }

std::filesystem::path PreferencesFile() { return DataRoot() / "preferences.json"; }
std::filesystem::path CredentialsFile() { return DataRoot() / "credentials.json"; }

unsigned RootGeneration() { return Generation(); }

}  // namespace prefs
