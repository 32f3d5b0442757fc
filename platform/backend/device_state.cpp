/*
 * Keeps the guest key and session token in memory behind one mutex and writes both to a JSON file
 * whenever either changes. Open comes first: it loads the file, sets a damaged one aside, and
 * falls back to the given copies when no guest key was found. Later changes go through SaveLocked
 * for the file and, for the guest key, KeepCopiesLocked for the copies. The token has no copy, so
 * losing the file means signing in again.
 */
#include "platform/backend/device_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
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
  // The temp file sits in the target's own directory, so the rename below stays within one file
  // system, where it replaces the old file in one step.
  const std::filesystem::path tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                        private_mode ? 0600 : 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop continues from `done` until all the text is
  // written. A failure removes the temp file and leaves the old content in place.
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
  // An empty folder gives an empty path, which Open takes as memory only.
  return data_dir.empty() ? std::filesystem::path() : data_dir / "backend.dat";
}

namespace {

// A guest key as this client makes them and the service takes them.
bool IsGuestKey(const std::string& k) {
  // GuestKeyOrCreate makes 64 characters from 32 random bytes, well inside this range. Uppercase
  // letters are refused.
  if (k.size() < 32 || k.size() > 128) return false;
  for (char c : k)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

void DeviceState::Open(const std::filesystem::path& file, std::vector<GuestKeyCopy> copies) {
  std::lock_guard lock(mutex_);
  file_ = file;
  copies_ = std::move(copies);
  guest_key_.clear();
  token_.clear();
  notice_.clear();
  // In memory-only mode Open neither reads nor writes the copies.
  if (file_.empty()) return;
  std::string damaged_as;
  if (std::ifstream in{file_}) {
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    // The last argument turns exceptions off: broken text gives a discarded value, which fails the
    // is_object test below. An empty file therefore counts as damaged, while an object that lacks
    // either member is readable.
    Json j = Json::parse(ss.str(), nullptr, false);
    const bool readable = j.is_object() && (!j.contains("guest") || j["guest"].is_string()) &&
                          (!j.contains("token") || j["token"].is_string());
    if (readable) {
      if (j.contains("guest")) guest_key_ = j["guest"].get<std::string>();
      if (j.contains("token")) token_ = j["token"].get<std::string>();
    } else {
      // Kept aside, never written over: it may still hold the only copy of the identity.
      const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
      const std::filesystem::path aside = file_.string() + ".damaged-" + std::to_string(stamp);
      std::error_code ec;
      std::filesystem::rename(file_, aside, ec);
      damaged_as = ec ? file_.filename().string() : aside.filename().string();
      slog::Warn("[backend] device state unreadable; kept as " + damaged_as);
    }
  }
  bool recovered = false;
  // Also reached when the file is missing or holds an empty key, not just after damage. The first
  // copy with a well-formed key wins, in the order given, and is saved to the file at once.
  if (guest_key_.empty()) {
    for (const GuestKeyCopy& copy : copies_) {
      const auto kept = copy.read ? copy.read() : std::nullopt;
      if (kept && IsGuestKey(*kept)) {
        guest_key_ = *kept;
        recovered = true;
        break;
      }
    }
    if (recovered) SaveLocked();
  }
  // Brings the copies into line with the key just loaded or recovered, so one that was lost or
  // differs is filled again.
  KeepCopiesLocked();
  if (damaged_as.empty()) return;
  notice_ = "This device's sign-in file was damaged and was kept as " + damaged_as + ". ";
  notice_ += recovered ? "Your guest account was found again from its copy."
                       : "No copy of its guest account was found: a guest sign-in now makes a new "
                         "account, and the old one stays with the kept file.";
}

std::string DeviceState::Notice() const {
  std::lock_guard lock(mutex_);
  return notice_;
}

// Runs with mutex_ held, as does the recovery in Open. The mutex is not recursive, so the read and
// write callbacks must not call back into this DeviceState.
void DeviceState::KeepCopiesLocked() const {
  for (const GuestKeyCopy& copy : copies_) {
    if (!copy.write) continue;
    // Reading first avoids rewriting a copy that already matches. A copy without `read` counts as
    // empty, so a non-empty key is written to it each time.
    const auto kept = copy.read ? copy.read() : std::nullopt;
    if (kept.value_or("") != guest_key_ && !copy.write(guest_key_))
      slog::Warn("[backend] could not keep a copy of the guest identity");
  }
}

std::string DeviceState::GuestKey() const {
  std::lock_guard lock(mutex_);
  return guest_key_;
}

std::string DeviceState::GuestKeyOrCreate() {
  std::lock_guard lock(mutex_);
  // The check and the creation share one lock, so two threads asking at once get the same key.
  if (guest_key_.empty()) {
    guest_key_ = RandomHex(32);
    SaveLocked();
    KeepCopiesLocked();
  }
  return guest_key_;
}

void DeviceState::DeleteGuestKey() {
  std::lock_guard lock(mutex_);
  guest_key_.clear();
  SaveLocked();
  // The copies must forget the key too, or the next Open would find the empty key in the file and
  // bring the deleted one back from a copy.
  KeepCopiesLocked();
}

std::string DeviceState::Token() const {
  std::lock_guard lock(mutex_);
  return token_;
}

void DeviceState::SetToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  // Skips a disk write and flush when the token is unchanged.
  if (token_ == token) return;
  token_ = token;
  SaveLocked();
}

// The caller must hold mutex_. A failed write is only logged, so the values in memory stay in use
// for this run.
void DeviceState::SaveLocked() const {
  if (file_.empty()) return;
  Json j = Json::object();
  j["guest"] = guest_key_;
  j["token"] = token_;
  if (!WriteFileAtomically(file_, j.dump(), true))
    slog::Warn("[backend] could not write device state");
}

}  // namespace backend
