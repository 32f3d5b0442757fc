#pragma once
// A finger on the screen for tests of whole screens: presses at an object's centre go through
// the engine's pointer dispatch and its raycast of every canvas, so whatever lies on top there
// takes them, as it would a person's touch. Long presses need the dispatch's hook installed on
// the engine (Install), which checks them against the engine's clock every frame.
#include <functional>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"

namespace touch {

inline engine::Vec2 Centre(engine::GameObject* o) {
  engine::Vec3 c[4];
  o->GetTransform().WorldCorners(c);
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// A point of the object `fx`, `fy` of the way across it from its lower left corner.
inline engine::Vec2 PointIn(engine::GameObject* o, float fx, float fy) {
  engine::Vec3 c[4];
  o->GetTransform().WorldCorners(c);
  return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
}

// What a touch at the object's centre hits (none when the object is hidden under another).
inline engine::GameObject* HitAt(engine::GameObject* o) {
  return o ? engine::input::PointerInput::RaycastCanvases(Centre(o)) : nullptr;
}

// Whether a touch at `p` reaches the object (or one of its children).
inline bool Reaches(engine::GameObject* o, engine::Vec2 p) {
  for (engine::GameObject* h = engine::input::PointerInput::RaycastCanvases(p); h; h = h->Parent())
    if (h == o) return true;
  return false;
}
inline bool Reaches(engine::GameObject* o) { return o && Reaches(o, Centre(o)); }

class Finger {
 public:
  // `step` advances the game by one frame.
  explicit Finger(std::function<void()> step) : step_(std::move(step)) {}

  // The fixture's process-state reset uninstalls it again and forgets every press.
  static void Install(engine::Engine& engine) { engine::input::PointerInput::Get().Install(engine); }

  // Press and release at once at the object's centre, then one frame; false when the touch
  // there does not reach the object.
  bool Tap(engine::GameObject* o) {
    if (!o || !Reaches(o)) return false;
    Press(o);
    Release();
    step_();
    return true;
  }
  // The same at a point of the object (its centre may lie under something else).
  bool TapAt(engine::GameObject* o, engine::Vec2 p) {
    if (!o || !Reaches(o, p)) return false;
    at_ = p;
    Down();
    Release();
    step_();
    return true;
  }
  // Press, hold for `seconds` of game time (frames at 60 a second), release, one frame.
  bool Hold(engine::GameObject* o, double seconds) {
    if (!o || !Reaches(o)) return false;
    Press(o);
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) step_();
    Release();
    step_();
    return true;
  }
  void Press(engine::GameObject* o) {
    at_ = Centre(o);
    Down();
  }
  void Down() {
    engine::input::PointerInput::Get().Dispatch(
        {engine::input::PointerEvent::Down, 0, at_, engine::GetClock().MonotonicSeconds()});
  }
  void Release() {
    engine::input::PointerInput::Get().Dispatch(
        {engine::input::PointerEvent::Up, 0, at_, engine::GetClock().MonotonicSeconds()});
  }

 private:
  std::function<void()> step_;
  engine::Vec2 at_{};
};

}  // namespace touch
