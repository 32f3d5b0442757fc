#include "platform/rx/frame_source.h"

#include <exception>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"

namespace rx::detail {

double FrameDelta(bool real_time) {
  return real_time ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}

namespace {
bool Guarded(const std::function<bool()>& fn) {
  try {
    return fn();
  } catch (const std::exception& e) {
    slog::Error(std::string("[rx] frame subscription ended by an exception: ") + e.what());
  } catch (...) {
    slog::Error("[rx] frame subscription ended by an unknown exception");
  }
  return false;
}
}  // namespace

Disposable AddFrameWork(Owner owner, std::function<bool()> step, std::function<void()> on_owner_gone) {
  const int64_t made_in = engine::Time::FrameCount();
  auto id = engine::Scheduler::Main().Add([owner, step = std::move(step), gone = std::move(on_owner_gone), made_in]() {
    if (engine::Time::FrameCount() == made_in) return true;
    if (!owner.Alive()) {
      if (gone) Guarded([&gone] {
          gone();
          return false;
        });
      return false;
    }
    if (!owner.Active()) return true;
    return Guarded(step);
  });
  return Disposable([id] { engine::Scheduler::Main().Cancel(id); });
}

}  // namespace rx::detail
