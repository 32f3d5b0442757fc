#pragma once
// The client's own lasting state on the device: the guest identity and the session token of
// the last sign-in. Both are secrets: kept in "backend.dat" with mode 0600, never logged. The
// guest identity is kept in the copies it is given too: a damaged "backend.dat" is set aside
// (never overwritten) and the identity taken from a copy, so the account stays reachable.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/client_settings.h"

namespace backend {

class DeviceState {
 public:
  // Empty path: memory only.
  void Open(const std::filesystem::path& file, std::vector<GuestKeyCopy> copies = {});
  // What the player should hear about the last Open ("" when nothing): a damaged file set
  // aside, and whether the guest identity was found again.
  std::string Notice() const;

  std::string GuestKey() const;
  // The stored guest key, or a new random one stored at once.
  std::string GuestKeyOrCreate();
  void DeleteGuestKey();

  std::string Token() const;
  void SetToken(const std::string& token);

  static std::filesystem::path FileIn(const std::filesystem::path& data_dir);

 private:
  void SaveLocked() const;
  void KeepCopiesLocked() const;

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::vector<GuestKeyCopy> copies_;
  std::string notice_;
  std::string guest_key_;
  std::string token_;
};

// Writes text to a temp file beside `path` and renames it over, so a crash leaves the old or
// the new content. `private_mode` gives the file mode 0600.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         bool private_mode);

}  // namespace backend
