/*
 * Works out which world rectangle the enabled masks above an object leave visible, by walking up
 * its parents to the nearest canvas and intersecting the masks' bounds.
 */
#include "platform/engine/ui/mask.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace engine::ui {

Rect WorldBounds(const GameObject* object) {
  Vec3 c[4];
  object->GetTransform().WorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rects that don't overlap give a zero-sized rect and not nullopt, because an empty optional
  // means unclipped: x spans 0 to 10 and 20 to 30 give x 20, width 0.
  return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Mask::WorldClipRect() const { return WorldBounds(Owner()); }

std::optional<Rect> ClipRectFor(const GameObject* object) {
  std::optional<Rect> clip;
  for (const GameObject* o = object ? object->Parent() : nullptr; o; o = o->Parent()) {
    if (Mask* m = o->GetComponent<Mask>(); m && m->Enabled()) {
      Rect r = m->WorldClipRect();
      clip = clip ? Intersect(*clip, r) : r;
    }
    // Tested after the mask, so a mask on the canvas's own object still clips.
    if (o->GetComponent<Canvas>()) break;
  }
  return clip;
}

}  // namespace engine::ui
