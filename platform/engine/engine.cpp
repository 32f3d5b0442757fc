/*
 * Drives the game one frame at a time: it reads the clock, runs the input and network hooks, steps
 * the world and the scheduler, then runs the render hooks. World, scheduler, scene manager and
 * time are process-wide, so constructing an Engine resets them all.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
int g_next_hook = 1;
}

void Time::BeginFrame(double unscaled_delta) {
  if (unscaled_delta < 0) unscaled_delta = 0;
  unscaled_delta_ = unscaled_delta;
  // The cap applies before the scale: a 0.3 s frame with cap 0.1 and scale 0.5 gives 0.05 s, while
  // unscaled time still gains 0.3.
  delta_ = std::min(unscaled_delta, max_delta_) * scale_;
  time_ += delta_;
  unscaled_time_ += unscaled_delta;
  ++frame_;
}

void Time::Reset() {
  delta_ = unscaled_delta_ = time_ = unscaled_time_ = 0;
  scale_ = 1;
  frame_ = 0;
  fixed_delta_ = 0.02;
  max_delta_ = 1e9;
}

Engine::Engine(std::shared_ptr<Clock> clock) {
  if (g_current) slog::Warn("[engine] a second Engine replaces the first");
  g_current = this;
  clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
  SetClock(clock_);
  World::Get().Clear();
  Scheduler::Main().Clear();
  SceneManager::Get().Reset();
  Time::Reset();
  // Taken from the clock so that the first frame measures from here, not from the clock's own
  // start.
  last_time_ = clock_->MonotonicSeconds();
}

Engine::~Engine() {
  World::Get().Clear();
  Scheduler::Main().Clear();
  SceneManager::Get().Reset();
  if (Object::LiveCount() != 0) slog::Debug("[engine] objects still alive at shutdown: " + std::to_string(Object::LiveCount()));
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

int Engine::AddHook(Phase phase, std::function<void()> fn) {
  int id = g_next_hook++;
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

bool Engine::HasHook(int id) const {
  return std::any_of(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
}

// A hook added during the pass waits for its phase's next pass; one removed by an earlier hook is
// skipped.
void Engine::RunHooks(Phase phase) {
  auto hooks = hooks_;  // hooks may add or remove hooks
  for (auto& h : hooks)
    if (h.phase == phase && HasHook(h.id)) h.fn();
}

void Engine::Frame() {
  // The cast requires that any clock reporting IsStepped really is a SteppedClock.
  if (clock_->IsStepped()) static_cast<SteppedClock&>(*clock_).Advance(stepped_delta_);
  const double now = clock_->MonotonicSeconds();
  Time::BeginFrame(now - last_time_);
  last_time_ = now;

  World& world = World::Get();
  RunHooks(Phase::Input);
  RunHooks(Phase::Network);

  // A tiny tolerance keeps stepped time exact: ten frames of 0.01 s make five steps of 0.02 s.
  constexpr double kEpsilon = 1e-9;
  // The remainder carries over: a 0.05 s frame with 0.02 s steps runs two and leaves 0.01 for the
  // next frame.
  fixed_accumulator_ += Time::DeltaTime();
  for (int i = 0; i < kMaxFixedSteps && fixed_accumulator_ + kEpsilon >= Time::FixedDeltaTime(); ++i) {
    fixed_accumulator_ -= Time::FixedDeltaTime();
    world.RunFixedUpdate();
  }
  // Only happens when the step limit ended the loop; keeping the debt would make later frames run
  // extra steps to catch up.
  if (fixed_accumulator_ > Time::FixedDeltaTime()) fixed_accumulator_ = 0;  // drop what a stall left over

  world.RunStart();
  world.RunUpdate();
  Scheduler::Main().RunPass();
  world.RunLateUpdate();
  // Destroyed objects go after the last update callbacks and before a pending scene change, so
  // rendering sees the settled result.
  world.FlushDestroyed();
  SceneManager::Get().ApplyPending();
  RunHooks(Phase::Render);
}

void Engine::Step(int frames, double dt) {
  if (!clock_->IsStepped()) {
    slog::Error("[engine] Step needs a stepped clock");
    return;
  }
  const double saved = stepped_delta_;
  stepped_delta_ = dt;
  for (int i = 0; i < frames; ++i) Frame();
  stepped_delta_ = saved;
}

void Engine::Run(int max_frames) {
  // The flag is read between frames, so a frame in progress completes. A negative max_frames sets
  // no limit.
  for (int i = 0; !quit_ && (max_frames < 0 || i < max_frames); ++i) Frame();
}

}  // namespace engine
