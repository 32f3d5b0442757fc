#pragma once
// The frame loop's scheduler pass: timers, task continuations, tween streams and frame-sampled
// watches all run here, once per frame between Update and LateUpdate.
//
//   auto id = Scheduler::Main().Add(this, [] { ...; return keep_going; }, [] { /* owner ended */ });
//   Scheduler::Main().Cancel(id);
//
// Every entry names its owner (lifetime.h): it is skipped while the owner is paused, and once
// the owner ends it never runs again and its on_end runs at once. Cancel does not run on_end.
// Mutation during a pass is mark-and-sweep: an entry added during a pass first runs in the
// next frame's pass; a cancelled entry never runs again, even later in the same pass; entries
// run in the order they were added. Cancel and Contains are O(1).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/lifetime.h"

namespace engine {

class Scheduler {
 public:
  using Id = uint64_t;  // 0 is never issued
  // Return true to run again next frame, false to finish.
  using Fn = std::function<bool()>;

  static Scheduler& Main();

  Id Add(Lifetime owner, Fn fn, std::function<void()> on_end = {});
  void Cancel(Id id);
  bool Contains(Id id) const;
  size_t Count() const { return live_; }

  // Called by the frame loop.
  void RunPass();
  // Drops every entry without running on_end (engine shutdown, tests).
  void Clear();

 private:
  struct Entry {
    Fn fn;
    std::function<void()> on_end;
    Lifetime owner = Lifetime::Process();
    LifetimeLink link;
    uint32_t generation = 1;
    bool dead = true;
  };
  Entry* Find(Id id);
  const Entry* Find(Id id) const;
  void Kill(Entry& e);
  void EndByOwner(Id id);
  void Sweep();

  std::vector<Entry> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // slot indices in the order they were added
  size_t live_ = 0;
  size_t dead_in_order_ = 0;
  bool running_ = false;
};

}  // namespace engine
