#include "services/backend/session_cache.h"

namespace backend_server {

SessionCache::SessionCache(size_t capacity, int64_t max_age_ms)
    : capacity_(capacity), max_age_ms_(max_age_ms) {}

uint64_t SessionCache::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::optional<Account> SessionCache::Find(const std::string& token_hash, int64_t now_ms) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(token_hash);
  if (it == entries_.end() || now_ms >= it->second.until_ms) return std::nullopt;
  return it->second.account;
}

void SessionCache::Put(const std::string& token_hash, const Account& account, int64_t expires_ms,
                       int64_t now_ms, uint64_t generation) {
  if (capacity_ == 0 || max_age_ms_ <= 0) return;
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  const uint64_t serial = ++serial_;
  entries_[token_hash] = Entry{account, std::min(expires_ms, now_ms + max_age_ms_), serial};
  order_.emplace_back(token_hash, serial);
  // The oldest puts go first: past the capacity, and once aged (every entry ages alike).
  while (!order_.empty()) {
    auto& [key, put] = order_.front();
    auto it = entries_.find(key);
    const bool current = it != entries_.end() && it->second.serial == put;
    if (current && entries_.size() <= capacity_ && now_ms < it->second.until_ms) break;
    if (current) entries_.erase(it);
    order_.pop_front();
  }
  // Keys dropped by a forget or put again stay queued behind a fresh front; past twice the
  // capacity they go, so the queue stays bounded however often sessions come and go.
  if (order_.size() > 2 * capacity_) {
    std::erase_if(order_, [this](const auto& put) {
      auto it = entries_.find(put.first);
      return it == entries_.end() || it->second.serial != put.second;
    });
  }
}

void SessionCache::Forget(const std::string& token_hash) {
  std::lock_guard lock(mutex_);
  ++generation_;
  entries_.erase(token_hash);
}

void SessionCache::ForgetAccount(int64_t account) {
  std::lock_guard lock(mutex_);
  ++generation_;
  std::erase_if(entries_, [account](const auto& e) { return e.second.account.id == account; });
}

size_t SessionCache::Queued() const {
  std::lock_guard lock(mutex_);
  return order_.size();
}

}  // namespace backend_server
