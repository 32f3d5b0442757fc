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
//
// Timing (Options): an entry counts the frame time of every pass it is due to run in (not
// before its first frame, not while its owner is paused), the way engine/frame_timer.h does,
// and its callable is not called at all before its first frame or before that count reaches
// its due time. A running callable reads the count (Elapsed) and may set a new due time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/lifetime.h"

namespace engine {

// How an entry is timed (see the top of this file).
struct SchedulerOptions {
  // Not run in the frame it was added in (the frame_timer.h rule).
  bool from_next_frame = false;
  // Seconds of counted frame time before the callable first runs.
  double due = 0;
  // Count unscaled time (a real-time timer that also runs while the game is paused at scale 0).
  bool real_time = false;
  // With a name, an exception from the callable is logged under it and finishes the entry;
  // without, it finishes the entry and goes on to the frame loop.
  const char* guard = nullptr;
};

class Scheduler {
 public:
  using Id = uint64_t;  // 0 is never issued
  // Return true to run again next frame, false to finish.
  using Fn = std::function<bool()>;

  using Options = SchedulerOptions;

  static Scheduler& Main();

  Id Add(Lifetime owner, Fn fn, std::function<void()> on_end = {}, Options options = {});
  void Cancel(Id id);
  bool Contains(Id id) const;
  size_t Count() const { return live_; }

  // For the callable that is running: its counted frame time, and a new due time (in the
  // same count) before it runs again.
  double Elapsed() const;
  void SetDue(double due);
  // Makes an entry due at its next pass (a wait cancelled from outside); unknown ids are ignored.
  void MakeDue(Id id);

  // Called by the frame loop.
  void RunPass();
  // Drops every entry without running on_end (engine shutdown, tests).
  void Clear();

 private:
  // What the pass reads of every entry comes first, in one cache line; the callables after it
  // are touched only for an entry that is due.
  struct alignas(64) Entry {
    bool dead = true;
    bool real_time = false;
    uint32_t generation = 1;
    int64_t made_in = -1;  // the frame it may not run in, or -1
    double elapsed = 0, due = 0;
    LifetimeProbe probe;
    Fn fn;
    std::function<void()> on_end;
    LifetimeLink link;
    const char* guard = nullptr;
  };
  Entry* Find(Id id);
  const Entry* Find(Id id) const;
  void Kill(Entry& e);
  void EndByOwner(Id id);
  void Sweep();
  bool Call(Entry& e);

  // Slots in fixed chunks: a running callable's entry stays where it is while entries are added.
  static constexpr uint32_t kChunkBits = 6;
  Entry& Slot(uint32_t index) { return chunks_[index >> kChunkBits][index & ((1u << kChunkBits) - 1)]; }
  uint32_t NewSlot();
  std::vector<std::unique_ptr<Entry[]>> chunks_;
  uint32_t slot_count_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // slot indices in the order they were added
  Entry* running_entry_ = nullptr;
  size_t live_ = 0;
  size_t dead_in_order_ = 0;
  bool running_ = false;
};

}  // namespace engine
