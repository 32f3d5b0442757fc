#pragma once
// Where the app keeps its files: $XDG_DATA_HOME/skylatch (or ~/.local/share/skylatch),
// unless the game was started with --data-dir, which calls SetDataRoot.
#include <filesystem>

namespace prefs {

// Overrides the data root for the rest of the process (and drops cached stores so the
// next access reads the files under the new root). An empty path restores the default.
void SetDataRoot(const std::filesystem::path& path);

// The app's persistent data folder. Not created here; writers create what they need.
std::filesystem::path DataRoot();

// Files of this layer, inside DataRoot().
std::filesystem::path PreferencesFile();
std::filesystem::path CredentialsFile();

// Incremented whenever the root changes; stores use it to notice a switch.
unsigned RootGeneration();

}  // namespace prefs
