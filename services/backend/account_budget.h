#pragma once
// The bytes of stored rows one account's requests hold in memory at once. An account's large
// rows (within its quota) read by many of its requests together would otherwise take the
// server's memory and time from everyone: past the budget a request is refused at once (503),
// unless it is the account's only one holding any, so an account can always read its own data,
// one request at a time.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace backend_server {

class AccountBudget {
 public:
  explicit AccountBudget(int64_t bytes_per_account) : limit_(bytes_per_account) {}

  // What one request holds; given back when it ends.
  class Hold {
   public:
    Hold(AccountBudget& budget, int64_t account) : budget_(budget), account_(account) {}
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // False (nothing taken) when `bytes` more would pass the account's budget.
    bool Take(int64_t bytes);
    int64_t Held() const { return held_; }

   private:
    AccountBudget& budget_;
    int64_t account_;
    int64_t held_ = 0;
  };

  int64_t HeldBy(int64_t account) const;

 private:
  const int64_t limit_;
  mutable std::mutex mutex_;
  std::unordered_map<int64_t, int64_t> held_;
};

}  // namespace backend_server
