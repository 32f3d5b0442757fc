/*
 * Cameras enter a shared registry when constructed and leave it when destroyed, so the
 * depth-ordered list is built from live ones without searching the world.
 */
#include "platform/engine/render/camera.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine::render {
namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
uint64_t next_serial = 1;
}  // namespace

Camera::Camera() : serial_(next_serial++) { Registry().push_back(this); }

Camera::~Camera() { std::erase(Registry(), this); }

// The top half, {0, 0.5, 1, 0.5}, of a 100 x 200 area gives y = (1 - 0.5 - 0.5) * 200 = 0 and
// height 100.
Rect Camera::PixelViewport(Rect area) const {
  Rect v = viewport_;
  // Viewports are y-up; pixels are y-down.
  return {area.x + v.x * area.w, area.y + (1 - v.y - v.h) * area.h, v.w * area.w, v.h * area.h};
}

Rect Camera::VisibleWorldRect(Vec2 px) const {
  float h = ortho_size_ * 2;
  // Height is fixed by the orthographic size and width follows the aspect ratio; a viewport
  // without height falls back to a square.
  float w = px.y > 0 ? h * px.x / px.y : h;
  Vec3 c = Owner() ? Owner()->GetTransform().WorldPosition() : Vec3{};
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Camera::FilmCanvas(Component* canvas) {
  if (canvas && !Films(canvas)) filmed_.emplace_back(canvas);
}

bool Camera::Films(const Component* canvas) const {
  // Destroyed canvases resolve to null, so the null check above keeps a null argument from
  // matching them.
  return canvas && std::any_of(filmed_.begin(), filmed_.end(), [canvas](const Weak<Component>& w) { return w.Get() == canvas; });
}

std::vector<Camera*> Camera::AllInDepthOrder() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
    return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->serial_ < b->serial_;
  });
  return out;
}

}  // namespace engine::render
