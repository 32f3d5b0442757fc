/*
 * Tracks bytes per account under one mutex: Take adds to the hold and to the account's total, and
 * the hold's destructor subtracts them and drops an idle entry.
 */
#include "services/backend/account_budget.h"

namespace backend_server {

AccountBudget::Hold::~Hold() {
  if (held_ == 0 && !large_) return;
  std::lock_guard lock(budget_.mutex_);
  auto it = budget_.accounts_.find(account_);
  if (it == budget_.accounts_.end()) return;
  it->second.bytes -= held_;
  if (large_) it->second.large_taken = false;
  if (it->second.bytes <= 0 && !it->second.large_taken) budget_.accounts_.erase(it);
}

bool AccountBudget::Hold::Take(int64_t bytes) {
  std::lock_guard lock(budget_.mutex_);
  Account& a = budget_.accounts_[account_];
  // With a limit of 800 the share is 100, so a request holding 90 that asks for 20 needs the turn.
  const bool within_share = held_ + bytes <= budget_.limit_ / 8 && a.bytes + bytes <= budget_.limit_;
  if (!large_ && !within_share) {
    if (a.large_taken) return false;
    a.large_taken = large_ = true;
  }
  a.bytes += bytes;
  held_ += bytes;
  return true;
}

int64_t AccountBudget::HeldBy(int64_t account) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(account);
  return it == accounts_.end() ? 0 : it->second.bytes;
}

}  // namespace backend_server
