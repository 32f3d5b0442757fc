/*
 * Turns pointer positions into local coordinates, checks canvas groups up the parent chain and
 * eases a value towards a target. The functions keep no state; the spring speed of SmoothDamp
 * lives in the caller's velocity, which must be handed back unchanged on the next call.
 */
#include "platform/engine/widgets/ui_util.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace engine::widgets {

bool ScreenToLocal(const Transform& t, Vec2 screen, Vec2& local) {
  Vec2 world = screen;
  if (GameObject* o = t.Owner()) {
    ui::Canvas* canvas = nullptr;
    for (GameObject* p = o; p && !canvas; p = p->Parent()) canvas = p->GetComponent<ui::Canvas>();
    if (canvas && !canvas->ScreenToWorld(screen, world)) return false;
  }
  Vec3 l = t.InverseTransformPoint({world.x, world.y, 0});
  local = {l.x, l.y};
  return true;
}

bool GroupsAllowInteraction(const GameObject* o) {
  for (; o; o = o->Parent())
    for (auto* g : o->GetComponents<ui::CanvasGroup>())
      if (g->Enabled() && !g->Interactable()) return false;
  return true;
}

// From 0 to 10 at rest, smooth_time 0.2 and dt 0.1 give omega 10, x 1 and e about 0.368, so the
// result is about 2.63 and velocity about 36.8.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
  if (dt <= 0) return current;
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.f / smooth_time;
  const float x = omega * dt;
  const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  if ((target - current > 0) == (out > target)) {  // overshoot: stop at the target
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace engine::widgets
