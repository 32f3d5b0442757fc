#pragma once
// The frame loop. One Engine per process (tests make one per test).
//
// Order of one frame:
//   1. time: measure (or step) the frame's delta, apply the time scale, count the frame
//   2. hooks of phase Input (platform events, then pointer dispatch)
//   3. fixed steps (FixedUpdate), at most kMaxFixedSteps per frame
//   4. Start of components that have not started, then Update
//   5. scheduler pass (timers, tasks, tweens, watches)
//   6. LateUpdate
//   7. flush of deferred destroys
//   8. scene switch by name
//   9. hooks of phase Render
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/clock.h"

namespace engine {

enum class Phase { Input, AfterUpdate, Render };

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

  int AddHook(Phase phase, std::function<void()> fn);
  void RemoveHook(int id);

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
  int next_hook_ = 1;
};

}  // namespace engine
