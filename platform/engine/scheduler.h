#pragma once
// The frame loop's scheduler pass: timers, task continuations, tween streams and frame-sampled
// watches all run here, once per frame between Update and LateUpdate.
//
// Mutation during a pass is mark-and-sweep: an entry added during a pass first runs in the
// next frame's pass; a cancelled entry never runs again, even later in the same pass.
// An entry bound to an owner object ends when the owner is destroyed and is skipped (paused)
// while the owner is inactive in the hierarchy.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class GameObject;

class Scheduler {
 public:
  using Id = uint64_t;
  // Return true to run again next frame, false to finish.
  using Fn = std::function<bool()>;

  static Scheduler& Main();

  Id Add(Fn fn);
  Id Add(Fn fn, const GameObject* owner);
  void Cancel(Id id);
  bool Contains(Id id) const;
  size_t Count() const { return live_; }

  // Called by the frame loop.
  void RunPass();
  // Drops every entry (engine shutdown, tests).
  void Clear();

 private:
  struct Entry {
    Id id;
    Fn fn;
    Handle owner;
    bool has_owner;
    bool dead;
  };
  std::vector<Entry> entries_;
  Id next_id_ = 1;
  size_t live_ = 0;
  bool running_ = false;
};

}  // namespace engine
