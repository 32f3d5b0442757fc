/*
 * Replaces a file in fixed steps: create the temporary, write, fsync, close, rename, then sync the
 * folder. A failed write, fsync, close or rename removes the temporary and leaves the target
 * untouched. ReadFile is the plain counterpart for loading.
 */
#include "platform/prefs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace prefs {
namespace {

// Must be called before close or unlink, which may overwrite errno.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text, unsigned mode) {
  WriteResult result;
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      result.error = "create folder: " + ec.message();
      return result;
    }
  }
  // Process id and counter keep two writers, in this process or another, from sharing a temporary
  // name.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    result.error = Errno("open");
    return result;
  }
  // The umask may have narrowed the mode; a secret file must be exactly what was asked.
  ::fchmod(fd, static_cast<mode_t>(mode));
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = Errno("write");
      ::close(fd);
      ::unlink(temp.c_str());
      return result;
    }
    // write may take fewer bytes than asked: if 4096 of 10000 go through, the loop continues with
    // the remaining 5904.
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    result.error = Errno("fsync");
    ::close(fd);
    ::unlink(temp.c_str());
    return result;
  }
  if (::close(fd) != 0) {
    result.error = Errno("close");
    ::unlink(temp.c_str());
    return result;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    result.error = Errno("rename");
    ::unlink(temp.c_str());
    return result;
  }
  // Make the rename itself durable.
  if (path.has_parent_path()) {
    // Best effort: the new content is already in place, so a failure here does not change the
    // result.
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  result.ok = true;
  return result;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // An empty file sets the fail bit on out, not the bad bit on in, so it yields an empty string
  // instead of nothing.
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace prefs
