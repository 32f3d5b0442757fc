/*
 * Keeps the keys already seen in a ring of one-second buckets, each with its own lock and emptied
 * when a different second takes it over, while one atomic count across the buckets enforces the
 * total limit.
 */
#include "services/backend/replay_guard.h"

namespace backend_server {

ReplayGuard::ReplayGuard(int64_t window_seconds, int64_t max_entries)
    : window_(window_seconds), max_entries_(max_entries),
      buckets_(static_cast<size_t>(2 * window_seconds + 2)) {}

uint64_t ReplayGuard::KeyOf(std::string_view nonce_hex) {
  uint64_t key = 0;
  for (size_t i = 0; i < 16 && i < nonce_hex.size(); ++i) {
    const char c = nonce_hex[i];
    key = key << 4 | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return key;
}

ReplayGuard::Verdict ReplayGuard::Check(int64_t unix_time, uint64_t key, int64_t now) {
  const int64_t n = static_cast<int64_t>(buckets_.size());
  // A window of 300 gives 602 buckets for the 601 seconds from now - 300 to now + 300, so no two
  // of them share one. Adding n keeps the index of a negative time from being negative.
  Bucket& b = buckets_[static_cast<size_t>(((unix_time % n) + n) % n)];
  std::lock_guard lock(b.mutex);
  if (b.second != unix_time) {
    if (b.second != INT64_MIN && b.second >= now - window_ && b.second <= now + window_)
      return Verdict::Full;  // cannot happen for times inside the window; refuse to be safe
    entries_ -= static_cast<int64_t>(b.seen.size());
    b.seen.clear();
    b.second = unix_time;
  }
  if (b.seen.count(key)) return Verdict::Replayed;
  if (entries_.load() >= max_entries_) return Verdict::Full;
  b.seen.insert(key);
  ++entries_;
  return Verdict::Fresh;
}

}  // namespace backend_server
