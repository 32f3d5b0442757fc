#pragma once
// Limits custom sign-ins (and sign-ups) per id from one client address and per client address in
// fixed windows, so ids cannot be walked, passwords cannot be guessed fast and a password flood
// cannot take the server's CPU. An id's limits count per address: someone guessing an id's
// password slows only themselves, never locking its owner out from elsewhere. Checked before any
// password is hashed.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "services/backend/settings.h"

namespace backend_server {

class SignInLimiter {
 public:
  explicit SignInLimiter(const Settings& settings);

  // Counts an attempt and returns 0, or returns the seconds to wait (nothing counted).
  int64_t Admit(const std::string& id, const std::string& address, int64_t now_ms);
  // After an admitted attempt failed.
  void Failed(const std::string& id, const std::string& address, int64_t now_ms);

 private:
  struct Window {
    int64_t start_ms = 0;
    int attempts = 0;
    int failures = 0;
  };
  Window& At(std::unordered_map<std::string, Window>& map, const std::string& key, int64_t now);
  void Prune(int64_t now);

  const int64_t window_ms_;
  const int failures_per_id_;
  const int attempts_per_id_;
  const int failures_per_address_;
  const int attempts_per_address_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> ids_;
  std::unordered_map<std::string, Window> addresses_;
};

}  // namespace backend_server
