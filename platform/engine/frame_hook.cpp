#include "platform/engine/frame_hook.h"

#include <utility>

#include "platform/log/log.h"

namespace engine {

FrameHook::FrameHook(Phase phase, std::function<void()> fn) {
  engine_ = Engine::Current();
  if (!engine_) {
    slog::Warn("[engine] a frame hook made without an engine never runs");
    return;
  }
  id_ = engine_->AddHook(phase, std::move(fn));
}

FrameHook::FrameHook(FrameHook&& other) noexcept
    : engine_(std::exchange(other.engine_, nullptr)), id_(std::exchange(other.id_, 0)) {}

FrameHook& FrameHook::operator=(FrameHook&& other) noexcept {
  if (this != &other) {
    Reset();
    engine_ = std::exchange(other.engine_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void FrameHook::Reset() {
  // The engine may be gone (or replaced); ids are unique, so removing from the current one is safe.
  if (engine_ && Engine::Current() == engine_) engine_->RemoveHook(id_);
  engine_ = nullptr;
  id_ = 0;
}

bool FrameHook::Registered() const { return engine_ && Engine::Current() == engine_ && engine_->HasHook(id_); }

}  // namespace engine
