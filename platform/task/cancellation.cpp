/*
 * Dispose, Register and Cancel work on one shared callback list, which an entry leaves when
 * disposed or just before it runs, so no callback runs twice.
 */
#include "platform/task/cancellation.h"

#include <algorithm>

namespace task {

void CancellationRegistration::Dispose() {
  if (auto s = state_.lock())
    std::erase_if(s->callbacks, [this](const auto& c) { return c.first == id_; });
  state_.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
  if (!state_ || !fn) return {};
  if (state_->cancelled) {
    fn();
    return {};
  }
  uint64_t id = state_->next_id++;
  state_->callbacks.emplace_back(id, std::move(fn));
  return CancellationRegistration(state_, id);
}

void CancellationTokenSource::Cancel() {
  if (state_->cancelled) return;
  // Set before the callbacks run, so a Register made inside one runs its function at once and a
  // nested Cancel() returns.
  state_->cancelled = true;
  auto keep = state_;
  // Snapshot of ids; each is looked up before it runs so a disposed one is skipped.
  std::vector<uint64_t> ids;
  for (auto& c : state_->callbacks) ids.push_back(c.first);
  for (uint64_t id : ids) {
    auto it = std::find_if(state_->callbacks.begin(), state_->callbacks.end(), [id](const auto& c) { return c.first == id; });
    if (it == state_->callbacks.end()) continue;
    // Moved out and erased before the call, since the callback may dispose other registrations and
    // so shift the vector.
    auto fn = std::move(it->second);
    state_->callbacks.erase(it);
    fn();
  }
  state_->callbacks.clear();
}

}  // namespace task
