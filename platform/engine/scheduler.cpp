#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

Scheduler& Scheduler::Main() {
  static Scheduler scheduler;
  return scheduler;
}

Scheduler::Id Scheduler::Add(Fn fn) {
  Id id = next_id_++;
  entries_.push_back({id, std::move(fn), {}, false, false});
  ++live_;
  return id;
}

Scheduler::Id Scheduler::Add(Fn fn, const GameObject* owner) {
  Id id = next_id_++;
  entries_.push_back({id, std::move(fn), owner ? owner->GetHandle() : Handle{}, true, false});
  ++live_;
  return id;
}

void Scheduler::Cancel(Id id) {
  for (auto& e : entries_)
    if (e.id == id && !e.dead) {
      e.dead = true;
      --live_;
      if (!running_) e.fn = nullptr;
      return;
    }
}

bool Scheduler::Contains(Id id) const {
  for (auto& e : entries_)
    if (e.id == id) return !e.dead;
  return false;
}

void Scheduler::RunPass() {
  running_ = true;
  const size_t n = entries_.size();  // entries added during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    if (entries_[i].has_owner) {
      auto* owner = static_cast<GameObject*>(Object::Resolve(entries_[i].owner));
      if (!owner || owner->IsDestroying()) {
        entries_[i].dead = true;
        --live_;
        continue;
      }
      if (!owner->ActiveInHierarchy()) continue;
    }
    // Move the callable out while it runs: it may add entries (reallocating the vector) or
    // cancel itself.
    Fn fn = std::move(entries_[i].fn);
    bool again = fn();
    Entry& e = entries_[i];
    if (e.dead) continue;
    if (again)
      e.fn = std::move(fn);
    else {
      e.dead = true;
      --live_;
    }
  }
  running_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                 entries_.end());
}

void Scheduler::Clear() {
  if (running_) {
    for (auto& e : entries_) e.dead = true;
    live_ = 0;
    return;
  }
  entries_.clear();
  live_ = 0;
}

}  // namespace engine
