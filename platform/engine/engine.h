#pragma once
// The frame loop. One Engine per process (tests make one per test).
//
// Order of one frame:
//   1. time: measure (or step) the frame's delta, apply the time scale, count the frame
//   2. hooks of phase Input (platform events, then pointer dispatch)
//   3. hooks of phase Network (the relay client's service, the backend client's completions),
//      so packets and replies apply at one point, before any component's FixedUpdate or Update
//   4. fixed steps (FixedUpdate), at most kMaxFixedSteps per frame
//   5. Start of components that have not started, then Update
//   6. scheduler pass (timers, tasks, tweens, watches)
//   7. LateUpdate (layout groups arrange here)
//   8. flush of deferred destroys and of objects made while tearing down
//   9. scene switch by name
//  10. hooks of phase Render
// Hooks of one phase run in the order they were added, over a snapshot: a hook added while a
// phase runs first runs in the next frame's phase, a removed one not at all.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/clock.h"

namespace engine {

enum class Phase { Input, Network, Render };

class Engine {
 public:
  static constexpr int kMaxFixedSteps = 8;

  // Installs the clock (a SystemClock when none is given) and starts from an empty world.
  explicit Engine(std::shared_ptr<Clock> clock = nullptr);
  ~Engine();  // destroys every object, running their end callbacks
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // One frame measured on the clock. With a stepped clock, advances it by `stepped_delta`.
  void Frame();
  // Advances the stepped clock by dt and runs a frame, n times (tests).
  void Step(int frames, double dt);
  // Runs frames until Quit() (or the optional limit of frames is reached).
  void Run(int max_frames = -1);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  // Ids are unique in the process, so a stale id never removes another engine's hook.
  int AddHook(Phase phase, std::function<void()> fn);
  void RemoveHook(int id);
  bool HasHook(int id) const;

  std::shared_ptr<Clock> GetClockPtr() const { return clock_; }
  // Frame delta used by Frame() with a stepped clock (default 1/60 s).
  void SetSteppedDelta(double dt) { stepped_delta_ = dt; }

 private:
  void RunHooks(Phase phase);

  std::shared_ptr<Clock> clock_;
  double last_time_ = 0;
  double fixed_accumulator_ = 0;
  double stepped_delta_ = 1.0 / 60.0;
  bool quit_ = false;
  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
};

}  // namespace engine
