#pragma once
// Clips the children of its object to the object's rect (axis-aligned bounds in world
// space). The object's own graphic is the mask's shape; with showMaskGraphic off it is not
// drawn but still takes raycasts.
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Mask : public Component {
 public:
  const char* TypeName() const override { return "Mask"; }
  bool ShowMaskGraphic() const { return show_graphic_; }
  void SetShowMaskGraphic(bool on) { show_graphic_ = on; }
  // World-space bounds of the object's rect.
  Rect WorldClipRect() const;

 private:
  bool show_graphic_ = true;
};

// The intersection of the clip rects of every enabled Mask above `object` (the object's own
// mask excluded), up to and including its canvas's object. Empty optional: not clipped.
std::optional<Rect> ClipRectFor(const GameObject* object);

Rect WorldBounds(const GameObject* object);
std::optional<Rect> Intersect(const Rect& a, const Rect& b);

}  // namespace engine::ui
