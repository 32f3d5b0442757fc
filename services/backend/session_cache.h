#pragma once
// The sessions a server has recently checked, kept in memory so that a request's session is
// verified without a database read. Bounded in entries; an entry lasts until its session
// expires and at most max_age, so that a change another process makes to the database (an admin
// command) is seen soon; this process's sign-outs and account changes drop entries at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "services/backend/store.h"

namespace backend_server {

class SessionCache {
 public:
  SessionCache(size_t capacity, int64_t max_age_ms);

  // Taken before the database read whose result goes to Put: a result read before an
  // invalidation is not kept after it.
  uint64_t Generation() const;
  std::optional<Account> Find(const std::string& token_hash, int64_t now_ms) const;
  void Put(const std::string& token_hash, const Account& account, int64_t expires_ms,
           int64_t now_ms, uint64_t generation);
  void Forget(const std::string& token_hash);
  void ForgetAccount(int64_t account);
  // Puts still queued for ageing (bounded by twice the capacity, whatever comes and goes).
  size_t Queued() const;

 private:
  struct Entry {
    Account account;
    int64_t until_ms = 0;  // the session's expiry or the entry's age limit, whichever is first
    uint64_t serial = 0;
  };
  const size_t capacity_;
  const int64_t max_age_ms_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  // Keys in the order they were put, oldest first, with the serial of that put.
  std::deque<std::pair<std::string, uint64_t>> order_;
  uint64_t generation_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace backend_server
