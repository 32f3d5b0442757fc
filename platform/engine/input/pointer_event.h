#pragma once
// Raw pointer events from the platform layer (mouse and touch), already converted to canvas
// reference units (1080 x 1920, y up). The app layer emits them; the input system registers
// the one sink that turns them into clicks, drags and long presses.
#include <functional>

#include "platform/engine/math.h"

namespace engine::input {

struct PointerEvent {
  enum Kind { Down, Move, Up };
  Kind kind = Down;
  int pointer_id = 0;  // -1 for the mouse, the SDL finger index otherwise
  Vec2 position;
  double real_time = 0;  // unscaled seconds (engine clock), so long presses ignore time scale
};

using PointerSink = std::function<void(const PointerEvent&)>;

// Replaces the sink (an empty function removes it).
void SetPointerSink(PointerSink sink);
// Hands an event to the sink; dropped when none is registered.
void EmitPointerEvent(const PointerEvent& event);
bool HasPointerSink();

}  // namespace engine::input
