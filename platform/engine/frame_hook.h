#pragma once
// A frame-loop hook that removes itself when it goes away: the way a component (a network
// manager pumping its client, an input source) puts work at a fixed point of the frame
// instead of inside a component pass. Registers with the current engine; outliving that
// engine is harmless.
#include <functional>

#include "platform/engine/engine.h"

namespace engine {

class FrameHook {
 public:
  FrameHook() = default;
  // Without a current engine the hook is inert (logged).
  FrameHook(Phase phase, std::function<void()> fn);
  ~FrameHook() { Reset(); }
  FrameHook(FrameHook&& other) noexcept;
  FrameHook& operator=(FrameHook&& other) noexcept;
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;

  void Reset();
  bool Registered() const;

 private:
  Engine* engine_ = nullptr;
  int id_ = 0;
};

}  // namespace engine
