#pragma once
// The bytes of stored rows one account's requests hold in memory at once. An account's large
// rows (within its quota) read by many of its requests together would otherwise take the
// server's memory and time from everyone. Each request may hold a small share (an eighth of the
// budget) while the account's total stays within the budget; past its share a request needs the
// account's one large-read turn, which it keeps until it ends, so one large read at a time
// always completes (it may hold all the account keeps) and the others are refused at once (503).
#include <cstdint>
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
    // False (nothing taken) when `bytes` more are not allowed.
    bool Take(int64_t bytes);
    int64_t Held() const { return held_; }

   private:
    AccountBudget& budget_;
    int64_t account_;
    int64_t held_ = 0;
    bool large_ = false;  // holds the account's large-read turn
  };

  int64_t HeldBy(int64_t account) const;

 private:
  struct Account {
    int64_t bytes = 0;
    bool large_taken = false;
  };
  const int64_t limit_;
  mutable std::mutex mutex_;
  std::unordered_map<int64_t, Account> accounts_;
};

}  // namespace backend_server
