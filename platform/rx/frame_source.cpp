/*
 * Turns stream callbacks into jobs on the main scheduler and hands back Disposables that cancel
 * those jobs by id. Both kinds of work start from the next frame; the sleeping kind pushes its own
 * due time to infinity on each run, so it stays idle until its wake function makes it due. An
 * exception from the owner-gone callback is caught and logged here, while one from the step is
 * left to the scheduler, which gets a guard label for it.
 */
#include "platform/rx/frame_source.h"

#include <exception>
#include <limits>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"

namespace rx::detail {

double FrameDelta(bool real_time) {
  return real_time ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}

namespace {
bool Guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    slog::Error(std::string("[rx] frame subscription ended by an exception: ") + e.what());
  } catch (...) {
    slog::Error("[rx] frame subscription ended by an unknown exception");
  }
  return false;
}
}  // namespace

Disposable AddFrameWork(engine::Lifetime owner, std::function<bool()> step, std::function<void()> on_owner_gone,
                        FrameWorkTiming timing) {
  std::function<void()> gone;
  // An empty callback is passed on as empty. Wrapped, it would throw std::bad_function_call when
  // called and log a false error.
  if (on_owner_gone) gone = [on_owner_gone = std::move(on_owner_gone)] { Guarded(on_owner_gone); };
  engine::Scheduler::Options options;
  options.from_next_frame = true;
  options.due = timing.due;
  options.real_time = timing.real_time;
  options.guard = "[rx] frame subscription";
  auto id = engine::Scheduler::Main().Add(std::move(owner), std::move(step), std::move(gone), options);
  return Disposable([id] { engine::Scheduler::Main().Cancel(id); });
}

SleepingFrameWork AddSleepingFrameWork(engine::Lifetime owner, std::function<bool()> step,
                                       std::function<void()> on_owner_gone) {
  auto asleep = [step = std::move(step)] {
    // Asleep before the step runs, so a wake from inside the step brings it back next pass.
    engine::Scheduler::Main().SetDue(std::numeric_limits<double>::infinity());
    return step();
  };
  std::function<void()> gone;
  if (on_owner_gone) gone = [on_owner_gone = std::move(on_owner_gone)] { Guarded(on_owner_gone); };
  engine::Scheduler::Options options;
  options.from_next_frame = true;
  options.guard = "[rx] frame subscription";
  auto id = engine::Scheduler::Main().Add(std::move(owner), std::move(asleep), std::move(gone), options);
  // Both closures hold just the id, so a kept handle or wake function does not keep the step or
  // its captures alive.
  return {Disposable([id] { engine::Scheduler::Main().Cancel(id); }), [id] { engine::Scheduler::Main().MakeDue(id); }};
}

double FrameWorkElapsed() { return engine::Scheduler::Main().Elapsed(); }

void SetFrameWorkDue(double due) { engine::Scheduler::Main().SetDue(due); }

}  // namespace rx::detail
