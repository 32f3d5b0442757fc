/*
 * Claims a data folder by taking a non-blocking flock on a file inside it, moving on to the next
 * numbered folder while the lock is held elsewhere.
 */
#include "apps/game/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

namespace {
constexpr int kMaxWindows = 8;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);  // the lock goes with the descriptor
}

std::filesystem::path InstanceLock::Acquire(const std::filesystem::path& root) {
  // Tries the root for n = 1, then window-2 up to window-8.
  for (int n = 1; n <= kMaxWindows; ++n) {
    const std::filesystem::path dir = n == 1 ? root : root / ("window-" + std::to_string(n));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return {};
    const int fd = open((dir / ".game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Kept open on purpose: closing the descriptor would release the lock.
      fd_ = fd;
      return dir;
    }
    close(fd);
  }
  return {};
}
