#pragma once
// Turns raw pointer events into UI events: down, up, click, begin drag, drag, end drag, long
// press and deselect, each sent to the nearest handler up the hit object's ancestor chain.
//
// Rules:
// - The hit is the top-most graphic under the point: canvases from the last drawn backwards,
//   graphics in reverse draw order; only active, enabled raycast targets count, and a graphic
//   under a CanvasGroup that does not block raycasts, or vetoed by a RaycastFilter on itself
//   or an ancestor, lets the ray through.
// - Targets are captured at the press (by handle): the up, click, drag and long-press
//   handlers found then receive the rest of that pointer's events, wherever it moves.
// - A click needs the release over the click target (or inside it) and no movement of the
//   drag threshold or more since the press. Reaching the threshold starts a drag (begin drag
//   then drag, in the same event) when a drag handler was found at the press.
// - A long press fires once, kLongPressSeconds of real (unscaled) time after the press,
//   checked once per frame; time scale does not matter and moving does not cancel it.
// - Liveness is re-checked after every handler call; a handler may destroy its own widget.
//   Events injected while a dispatch runs are queued and dispatched after it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/input/pointer_event.h"
#include "platform/engine/input/pointer_handlers.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::input {

class PointerInput {
 public:
  static constexpr double kLongPressSeconds = 1.0;
  static constexpr float kDefaultDragThreshold = 10.f;  // canvas units

  static PointerInput& Get();

  // Registers the pointer sink and a hook of the engine's input phase that dispatches the
  // queued events, then checks long presses against the engine clock.
  void Install(Engine& engine);
  void Uninstall();

  // Dispatches one event now (tests; the installed hook calls it too).
  void Dispatch(const PointerEvent& event);
  // Fires due long presses; `real_now` is on the same clock as the events' real_time.
  void Tick(double real_now);

  // Pointers currently pressed (mouse button or fingers).
  int TouchCount() const { return static_cast<int>(pointers_.size()); }
  bool IsPressed(int pointer_id) const { return pointers_.count(pointer_id) != 0; }
  // The press of `pointer_id` no longer ends in a click: a widget took it over (a list row
  // picked up by a long press is dropped on release, not tapped).
  void CancelClick(int pointer_id);
  float DragThreshold() const { return drag_threshold_; }
  void SetDragThreshold(float units) { drag_threshold_ = units > 0 ? units : 0; }
  // Off: while one pointer is pressed, another's press (and all it does) is ignored.
  bool MultiTouch() const { return multi_touch_; }
  void SetMultiTouch(bool on) { multi_touch_ = on; }
  GameObject* Selected() const;
  // Where the latest press went down (canvas units, y up), and how many presses there were;
  // screens that answer where the player touched read them.
  Vec2 LastPressPosition() const { return last_press_; }
  uint64_t PressCount() const { return press_count_; }

  // The object hit at a point (nullptr for none). Replaceable for tests of dispatch alone.
  using Raycaster = std::function<GameObject*(Vec2)>;
  GameObject* Raycast(Vec2 position) const;
  void SetRaycaster(Raycaster raycaster) { raycaster_ = std::move(raycaster); }
  static GameObject* RaycastCanvases(Vec2 position);

  // Forgets every pressed pointer and the selection (scene changes, tests).
  void Reset();

 private:
  struct Pointer {
    PointerEventData data;
    Weak<GameObject> up_target, click_target, drag_target, long_target;
    bool long_fired = false;
  };
  PointerInput() = default;
  void DispatchNow(const PointerEvent& event);
  void OnDown(const PointerEvent& event);
  void OnMove(const PointerEvent& event);
  void OnUp(const PointerEvent& event);

  std::map<int, Pointer> pointers_;
  Weak<GameObject> selected_;
  float drag_threshold_ = kDefaultDragThreshold;
  bool multi_touch_ = true;
  Raycaster raycaster_;
  bool dispatching_ = false;
  std::deque<PointerEvent> deferred_;
  std::vector<PointerEvent> queued_;  // from the sink, dispatched by the input hook
  Engine* engine_ = nullptr;
  int hook_ = 0;
  Vec2 last_press_{};
  uint64_t press_count_ = 0;
};

// Nearest object, from `from` up its ancestors, with an active and enabled component that
// implements H (nullptr for none).
template <class H>
GameObject* FindHandlerObject(GameObject* from);

}  // namespace engine::input

#include "platform/engine/game_object.h"

namespace engine::input {
template <class H>
GameObject* FindHandlerObject(GameObject* from) {
  for (GameObject* o = from; o; o = o->Parent()) {
    if (o->IsDestroying()) continue;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      if (c && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return o;
    }
  }
  return nullptr;
}
}  // namespace engine::input
