#include "platform/engine/input/pointer_event.h"

#include <utility>

namespace engine::input {
namespace {
PointerSink& Sink() {
  static PointerSink sink;
  return sink;
}
}  // namespace

void SetPointerSink(PointerSink sink) { Sink() = std::move(sink); }

void EmitPointerEvent(const PointerEvent& event) {
  // Copy so a sink that replaces itself while handling an event stays alive for the call.
  PointerSink sink = Sink();
  if (sink) sink(event);
}

bool HasPointerSink() { return static_cast<bool>(Sink()); }

}  // namespace engine::input
