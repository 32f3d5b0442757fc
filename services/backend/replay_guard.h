#pragma once
// Remembers the nonce of every accepted request for as long as its time stamp is accepted, so
// a captured request cannot be sent again. A nonce is bound to its time stamp by the request's
// signature, so only the bucket of that one second is searched. The service keeps the nonces in
// its store as well and gives them back to a new guard after a restart.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace backend_server {

class ReplayGuard {
 public:
  enum class Verdict { Fresh, Replayed, Full };

  ReplayGuard(int64_t window_seconds, int64_t max_entries);
  // The first 64 bits of a nonce: a random nonce's bits tell requests of one second apart.
  static uint64_t KeyOf(std::string_view nonce_hex);
  // Remembers the key when it is Fresh. `unix_time` must lie within the window around `now`
  // (checked before).
  Verdict Check(int64_t unix_time, uint64_t key, int64_t now);
  int64_t WindowSeconds() const { return window_; }

 private:
  struct Bucket {
    std::mutex mutex;
    int64_t second = INT64_MIN;
    std::unordered_set<uint64_t> seen;
  };
  const int64_t window_;
  const int64_t max_entries_;
  std::vector<Bucket> buckets_;
  std::atomic<int64_t> entries_{0};
};

}  // namespace backend_server
