#include "services/backend/account_budget.h"

namespace backend_server {

AccountBudget::Hold::~Hold() {
  if (held_ == 0) return;
  std::lock_guard lock(budget_.mutex_);
  auto it = budget_.held_.find(account_);
  if (it != budget_.held_.end() && (it->second -= held_) <= 0) budget_.held_.erase(it);
}

bool AccountBudget::Hold::Take(int64_t bytes) {
  std::lock_guard lock(budget_.mutex_);
  int64_t& now = budget_.held_[account_];
  // What this request holds alone never counts against it: only others' bytes can refuse it.
  if (now > held_ && now + bytes > budget_.limit_) return false;
  now += bytes;
  held_ += bytes;
  return true;
}

int64_t AccountBudget::HeldBy(int64_t account) const {
  std::lock_guard lock(mutex_);
  auto it = held_.find(account);
  return it == held_.end() ? 0 : it->second;
}

}  // namespace backend_server
