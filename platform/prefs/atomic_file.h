#pragma once
// Whole-file replacement that never leaves a half-written file behind: the text goes to a
// temporary file next to the target, is flushed to disk, then renamed over the target.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace prefs {

struct WriteResult {
  bool ok = false;
  std::string error;  // what failed, for the caller's log; never holds the written text
  explicit operator bool() const { return ok; }
};

// Creates the parent folder when missing. `mode` is the permission of the new file
// (the temporary file is created with it, so a secret is never readable by others).
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                            unsigned mode = 0644);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace prefs
