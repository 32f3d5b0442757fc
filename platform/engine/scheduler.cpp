/*
 * Runs callables in the order they were added, once a pass, from slots that are reused. An id
 * joins a slot index to a generation, so it stops matching once its slot has been freed.
 * Cancelling, finishing and an owner's end all go through one kill step that marks the entry dead;
 * its place in the order and its slot are given back by the sweep that closes a pass.
 */
#include "platform/engine/scheduler.h"

#include <exception>
#include <string>

#include "platform/engine/frame_timer.h"
#include "platform/engine/time.h"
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

uint32_t Scheduler::NewSlot() {
  if (!free_.empty()) {
    const uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  // A chunk has 64 entries, so slot 64 (64 >> 6 = 1) is the first to need a second chunk. Growing
  // the vector moves only the pointers, so references to entries stay valid.
  if ((slot_count_ >> kChunkBits) >= chunks_.size()) chunks_.push_back(std::make_unique<Entry[]>(1u << kChunkBits));
  return slot_count_++;
}

Scheduler::Entry* Scheduler::Find(Id id) {
  const uint32_t index = IndexOf(id);
  if (index >= slot_count_) return nullptr;
  Entry& e = Slot(index);
  return e.generation == GenerationOf(id) && !e.dead ? &e : nullptr;
}

const Scheduler::Entry* Scheduler::Find(Id id) const { return const_cast<Scheduler*>(this)->Find(id); }

Scheduler::Id Scheduler::Add(Lifetime owner, Fn fn, std::function<void()> on_end, Options options) {
  const uint32_t index = NewSlot();
  Entry& e = Slot(index);
  e.fn = std::move(fn);
  e.on_end = std::move(on_end);
  e.guard = options.guard;
  e.made_in = options.from_next_frame ? Time::FrameCount() : -1;
  e.elapsed = 0;
  e.due = options.due;
  e.real_time = options.real_time;
  e.dead = false;
  // Slot 5 in generation 2 gives 0x200000005. Generations start at 1 and skip 0, which keeps the
  // id 0 free.
  const Id id = (static_cast<Id>(e.generation) << 32) | index;
  order_.push_back(index);
  ++live_;
  // Last: an owner that has ended already ends the entry right here.
  LifetimeLink link = owner.OnEnd([this, id] { EndByOwner(id); });
  // Looked up again because OnEnd may have ended the entry already; the link is then not stored.
  if (Entry* live = Find(id)) {
    live->link = std::move(link);
    live->probe = owner.Probe();
  }
  return id;
}

void Scheduler::Kill(Entry& e) {
  e.dead = true;
  --live_;
  ++dead_in_order_;
  // During a pass the callable may be what is running further up the stack: the sweep frees it.
  if (!running_) {
    // The callable is destroyed at the end of this block, when the entry is already dead and
    // empty, so a destructor that calls the scheduler finds it gone.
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
  // Taken out first, since Kill drops on_end outside a pass. It runs after Kill, so the callback
  // sees its own entry as no longer contained.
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

double Scheduler::Elapsed() const { return running_entry_ ? running_entry_->elapsed : 0; }

void Scheduler::SetDue(double due) {
  if (running_entry_) running_entry_->due = due;
}

void Scheduler::MakeDue(Id id) {
  if (Entry* e = Find(id)) e->due = 0;
}

bool Scheduler::Call(Entry& e) {
  // Restored on every way out, so after a nested call Elapsed and SetDue refer to the outer entry
  // again.
  Entry* const outer = running_entry_;
  running_entry_ = &e;
  try {
    const bool again = e.fn();
    running_entry_ = outer;
    return again;
  } catch (const std::exception& ex) {
    running_entry_ = outer;
    if (!e.guard) throw;
    slog::Error(std::string(e.guard) + " ended by an exception: " + ex.what());
  } catch (...) {
    running_entry_ = outer;
    if (!e.guard) throw;
    slog::Error(std::string(e.guard) + " ended by an unknown exception");
  }
  return false;
}

void Scheduler::RunPass() {
  running_ = true;
  const int64_t frame = Time::FrameCount();
  const size_t n = order_.size();  // entries added during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = order_[i];
    Entry& e = Slot(index);  // stays put while the pass adds entries
    if (e.dead) continue;
    const LifetimeState owner = e.probe.State();
    if (owner != LifetimeState::Running) {
      // Covers an owner whose end the probe reports while the entry is still alive. The callback
      // cannot run twice, because EndByOwner ignores a dead entry.
      if (owner == LifetimeState::Ended) EndByOwner((static_cast<Id>(e.generation) << 32) | index);
      continue;
    }
    // Tested before the time is added, so the frame an entry was made in counts nothing towards
    // its due time.
    if (e.made_in == frame) continue;
    e.elapsed += e.real_time ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (e.elapsed + kTimeEpsilon < e.due) continue;
    bool again = false;
    try {
      again = Call(e);
    } catch (...) {
      // An unguarded exception ends the pass here: later entries wait for the next one, but the
      // table is swept before the exception goes on.
      if (!e.dead) Kill(e);
      running_ = false;
      Sweep();
      throw;
    }
    // The callable may have cancelled itself, and a second Kill would lower live_ twice.
    if (!e.dead && !again) Kill(e);
  }
  running_ = false;
  Sweep();
}

void Scheduler::Sweep() {
  if (dead_in_order_ == 0) return;
  // Freed callables are destroyed last: their destructors may add or cancel entries.
  std::vector<Entry> graveyard;
  // Compacts in place and keeps the order: slots 4, 7, 9 with 7 dead become 4, 9.
  size_t kept = 0;
  for (uint32_t index : order_) {
    Entry& e = Slot(index);
    if (!e.dead) {
      order_[kept++] = index;
      continue;
    }
    e.link.Remove();
    if (e.fn || e.on_end) {
      Entry gone;
      gone.fn = std::move(e.fn);
      gone.on_end = std::move(e.on_end);
      graveyard.push_back(std::move(gone));
    }
    e.fn = nullptr;
    e.on_end = nullptr;
    e.probe = LifetimeProbe();
    // Makes every id given out for this slot so far stale. After 0xffffffff the count goes to 1,
    // not 0.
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
    Entry& e = Slot(index);
    if (!e.dead) Kill(e);
  }
  running_ = running;
  // Inside a pass the sweep is left to RunPass, which is still indexing order_ and would break if
  // it shrank.
  if (!running_) Sweep();
}

}  // namespace engine
