#include "platform/engine/scheduler.h"

#include <exception>
#include <string>

#include "platform/log/log.h"

namespace engine {

namespace {
uint32_t IndexOf(Scheduler::Id id) { return static_cast<uint32_t>(id & 0xffffffffu); }
uint32_t GenerationOf(Scheduler::Id id) { return static_cast<uint32_t>(id >> 32); }
}  // namespace

Scheduler& Scheduler::Main() {
  static Scheduler scheduler;
  return scheduler;
}

Scheduler::Entry* Scheduler::Find(Id id) {
  const uint32_t index = IndexOf(id);
  if (index >= slots_.size()) return nullptr;
  Entry& e = slots_[index];
  return e.generation == GenerationOf(id) && !e.dead ? &e : nullptr;
}

const Scheduler::Entry* Scheduler::Find(Id id) const { return const_cast<Scheduler*>(this)->Find(id); }

Scheduler::Id Scheduler::Add(Lifetime owner, Fn fn, std::function<void()> on_end) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Entry& e = slots_[index];
  e.fn = std::move(fn);
  e.on_end = std::move(on_end);
  e.owner = std::move(owner);
  e.dead = false;
  const Id id = (static_cast<Id>(e.generation) << 32) | index;
  order_.push_back(index);
  ++live_;
  // Last: an owner that has ended already ends the entry right here.
  const Lifetime owner_now = slots_[index].owner;  // the table may grow inside OnEnd
  LifetimeLink link = owner_now.OnEnd([this, id] { EndByOwner(id); });
  if (Entry* live = Find(id)) live->link = std::move(link);
  return id;
}

void Scheduler::Kill(Entry& e) {
  e.dead = true;
  --live_;
  ++dead_in_order_;
  // During a pass the callable may be what is running further up the stack: the sweep frees it.
  if (!running_) {
    Fn drop = std::move(e.fn);
    e.fn = nullptr;
    e.on_end = nullptr;
  }
}

void Scheduler::Cancel(Id id) {
  if (Entry* e = Find(id)) Kill(*e);
}

void Scheduler::EndByOwner(Id id) {
  Entry* e = Find(id);
  if (!e) return;
  auto on_end = std::move(e->on_end);
  e->on_end = nullptr;
  Kill(*e);
  if (!on_end) return;
  try {
    on_end();
  } catch (const std::exception& ex) {
    slog::Error(std::string("[engine] scheduler end callback failed: ") + ex.what());
  } catch (...) {
    slog::Error("[engine] scheduler end callback failed with an unknown exception");
  }
}

bool Scheduler::Contains(Id id) const { return Find(id) != nullptr; }

void Scheduler::RunPass() {
  running_ = true;
  const size_t n = order_.size();  // entries added during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = order_[i];
    if (slots_[index].dead) continue;
    const Id id = (static_cast<Id>(slots_[index].generation) << 32) | index;
    if (!slots_[index].owner.IsProcess()) {
      if (slots_[index].owner.Ended()) {
        EndByOwner(id);
        continue;
      }
      if (slots_[index].owner.Paused()) continue;
    }
    // Move the callable out while it runs: it may add entries (reallocating the table) or
    // cancel itself.
    Fn fn = std::move(slots_[index].fn);
    const bool again = fn();
    Entry& e = slots_[index];
    if (e.dead) continue;
    if (again)
      e.fn = std::move(fn);
    else
      Kill(e);
  }
  running_ = false;
  Sweep();
}

void Scheduler::Sweep() {
  if (dead_in_order_ == 0) return;
  // Freed callables are destroyed last: their destructors may add or cancel entries.
  std::vector<Entry> graveyard;
  size_t kept = 0;
  for (uint32_t index : order_) {
    Entry& e = slots_[index];
    if (!e.dead) {
      order_[kept++] = index;
      continue;
    }
    Entry gone;
    gone.fn = std::move(e.fn);
    gone.on_end = std::move(e.on_end);
    gone.link = std::move(e.link);
    gone.owner = std::move(e.owner);
    graveyard.push_back(std::move(gone));
    e.fn = nullptr;
    e.on_end = nullptr;
    e.owner = Lifetime::Process();
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    free_.push_back(index);
  }
  order_.resize(kept);
  dead_in_order_ = 0;
  graveyard.clear();
}

void Scheduler::Clear() {
  const bool running = running_;
  running_ = true;  // keep the callables until the table is consistent
  for (uint32_t index : order_) {
    Entry& e = slots_[index];
    if (!e.dead) Kill(e);
  }
  running_ = running;
  if (!running_) Sweep();
}

}  // namespace engine
