#include "platform/backend/device_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/backend/crypto_util.h"
#include "platform/backend/json.h"
#include "platform/log/log.h"

namespace backend {

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         bool private_mode) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                        private_mode ? 0600 : 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      std::filesystem::remove(tmp, ec);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Only a flushed and closed temp file may replace the old content.
  const bool flushed = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !flushed) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::filesystem::path DeviceState::FileIn(const std::filesystem::path& data_dir) {
  return data_dir.empty() ? std::filesystem::path() : data_dir / "backend.dat";
}

void DeviceState::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  file_ = file;
  guest_key_.clear();
  token_.clear();
  if (file_.empty()) return;
  std::ifstream in(file_);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  Json j = Json::parse(ss.str(), nullptr, false);
  if (!j.is_object()) {
    slog::Warn("[backend] device state unreadable; starting without it");
    return;
  }
  if (j.contains("guest") && j["guest"].is_string()) guest_key_ = j["guest"].get<std::string>();
  if (j.contains("token") && j["token"].is_string()) token_ = j["token"].get<std::string>();
}

std::string DeviceState::GuestKey() const {
  std::lock_guard lock(mutex_);
  return guest_key_;
}

std::string DeviceState::GuestKeyOrCreate() {
  std::lock_guard lock(mutex_);
  if (guest_key_.empty()) {
    guest_key_ = RandomHex(32);
    SaveLocked();
  }
  return guest_key_;
}

void DeviceState::DeleteGuestKey() {
  std::lock_guard lock(mutex_);
  guest_key_.clear();
  SaveLocked();
}

std::string DeviceState::Token() const {
  std::lock_guard lock(mutex_);
  return token_;
}

void DeviceState::SetToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  if (token_ == token) return;
  token_ = token;
  SaveLocked();
}

void DeviceState::SaveLocked() const {
  if (file_.empty()) return;
  Json j = Json::object();
  j["guest"] = guest_key_;
  j["token"] = token_;
  if (!WriteFileAtomically(file_, j.dump(), true))
    slog::Warn("[backend] could not write device state");
}

}  // namespace backend
