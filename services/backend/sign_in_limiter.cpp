/*
 * Counts sign-in attempts and failures in two maps of fixed windows, one keyed by id and address
 * together, one by address alone. Admit checks both windows and counts the attempt; Failed later
 * adds the failure to the same keys. One mutex covers both maps, and At and Prune expect it to be
 * held.
 */
#include "services/backend/sign_in_limiter.h"

#include <algorithm>

namespace backend_server {
namespace {

// Below this size a map is not swept; expired windows wait there until At restarts them.
constexpr size_t kPruneAbove = 50000;

std::string IdFrom(const std::string& id, const std::string& address) {
  std::string key;
  key.reserve(id.size() + 1 + address.size());
  // The separator keeps pairs apart: without it "ab" with "c" and "a" with "bc" would share one
  // window.
  key.append(id).push_back('\0');
  key.append(address);
  return key;
}

}  // namespace

SignInLimiter::SignInLimiter(const Settings& s)
    : window_ms_(s.sign_in_window_seconds * 1000),
      failures_per_id_(s.sign_in_failures_per_id),
      attempts_per_id_(s.sign_ins_per_id),
      failures_per_address_(s.sign_in_failures_per_address),
      attempts_per_address_(s.sign_ins_per_address) {}

SignInLimiter::Window& SignInLimiter::At(std::unordered_map<std::string, Window>& map,
                                         const std::string& key, int64_t now) {
  Window& w = map[key];
  // A new entry starts at 0, so with a wall-clock time it is restarted here too.
  if (now - w.start_ms >= window_ms_) w = Window{now, 0, 0};
  return w;
}

void SignInLimiter::Prune(int64_t now) {
  for (auto* map : {&ids_, &addresses_}) {
    if (map->size() <= kPruneAbove) continue;
    std::erase_if(*map, [&](const auto& kv) { return now - kv.second.start_ms >= window_ms_; });
  }
}

int64_t SignInLimiter::Admit(const std::string& id, const std::string& address, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  // Must precede the At calls, since erasing could invalidate the references they return.
  Prune(now_ms);
  Window& by_id = At(ids_, IdFrom(id, address), now_ms);
  Window& by_address = At(addresses_, address, now_ms);
  int64_t wait_until = 0;
  if (by_id.failures >= failures_per_id_ || by_id.attempts >= attempts_per_id_)
    wait_until = by_id.start_ms + window_ms_;
  if (by_address.failures >= failures_per_address_ || by_address.attempts >= attempts_per_address_)
    wait_until = std::max(wait_until, by_address.start_ms + window_ms_);
  // Rounds up to whole seconds: 1500 ms left gives (1500 + 999) / 1000 = 2, so a client that waits
  // that long does not return too early.
  if (wait_until > 0) return std::max<int64_t>(1, (wait_until - now_ms + 999) / 1000);
  ++by_id.attempts;
  ++by_address.attempts;
  return 0;
}

void SignInLimiter::Failed(const std::string& id, const std::string& address, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  // If the window ran out while the password was being checked, the failure counts in a fresh one.
  ++At(ids_, IdFrom(id, address), now_ms).failures;
  ++At(addresses_, address, now_ms).failures;
}

}  // namespace backend_server
