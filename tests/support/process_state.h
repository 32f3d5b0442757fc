#pragma once
// Every process-wide state a test of the client can touch, forgotten at once: the engine's
// (worlds, time and clock, scheduler, scenes, pointer and text input, texture and asset
// caches, preferences folder) and the framework's (the facade's managers, statics and hooks,
// the resource manager, the account data). Fixtures call it before they make their Engine and
// after it is gone, so no case sees what an earlier case in the same process left; a
// ProcessStateScope as a fixture's first member does both. Tests of the platform alone, which
// link no client code, use engine::ResetProcessState() the same way (EngineStateScope).
#include "platform/engine/process_state.h"

namespace test_support {

void ResetProcessState();

// Resets when made and again when gone. Declared before the members that make an Engine, it is
// made before them and gone after them.
template <void (*Reset)()>
class ResetScope {
 public:
  ResetScope() { Reset(); }
  ~ResetScope() { Reset(); }
  ResetScope(const ResetScope&) = delete;
  ResetScope& operator=(const ResetScope&) = delete;
};
using ProcessStateScope = ResetScope<&ResetProcessState>;
using EngineStateScope = ResetScope<&engine::ResetProcessState>;

}  // namespace test_support
