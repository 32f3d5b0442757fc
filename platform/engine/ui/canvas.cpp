#include "platform/engine/ui/canvas.h"

#include <algorithm>

#include "platform/engine/caching.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/graphic.h"

namespace engine::ui {
namespace {
// Both never destroyed, like the world that may free canvases at process exit.
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}
uint64_t next_serial = 1;

// Active canvases in draw order, rebuilt when a canvas comes, goes or changes its order.
struct DrawOrder {
  std::vector<Canvas*> list;
  bool dirty = true;
};
DrawOrder& Order() {
  static auto* order = new DrawOrder;
  return *order;
}

void Collect(const GameObject* o, std::vector<Graphic*>& out, bool is_root) {
  if (!o->ActiveInHierarchy()) return;
  if (!is_root && o->GetComponent<Canvas>()) return;  // a nested canvas draws on its own
  for (Graphic* g : o->GetComponents<Graphic>())
    if (g->Enabled()) out.push_back(g);
  for (size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out, false);
}
}  // namespace

Canvas::Canvas() : serial_(next_serial++) {
  Registry().push_back(this);
  Order().dirty = true;
}

Canvas::~Canvas() {
  std::erase(Registry(), this);
  Order().dirty = true;
}

void Canvas::SetSortOrder(int order) {
  if (order == sort_order_) return;
  sort_order_ = order;
  Order().dirty = true;
}

// Activation, deactivation and enabling reach a canvas through these two.
void Canvas::OnEnable() { Order().dirty = true; }
void Canvas::OnDisable() { Order().dirty = true; }

void Canvas::Awake() {
  // A root overlay canvas covers the reference screen, so its world units are the pointer's.
  Transform& t = GetTransform();
  if (!Owner()->Parent() && !camera_.Get()) {
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta({kReferenceWidth, kReferenceHeight});
    t.SetAnchoredPosition({kReferenceWidth / 2, kReferenceHeight / 2});
  }
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  if (Owner()) Collect(Owner(), out, true);
  return out;
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
  DrawOrder& order = Order();
  if (CachesEnabled() && !order.dirty) {
    // A canvas marked for destruction leaves at once, before its OnDisable at the flush.
    bool stale = false;
    for (Canvas* c : order.list) stale |= !c->IsActiveAndEnabled();
    if (!stale) return order.list;
  }
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    return a->sort_order_ != b->sort_order_ ? a->sort_order_ < b->sort_order_ : a->serial_ < b->serial_;
  });
  order.list = out;
  order.dirty = false;
  return out;
}

void Canvas::SetCamera(render::Camera* camera) { camera_ = camera; }

render::Camera* Canvas::GetCamera() const {
  if (render::Camera* c = camera_.Get(); c && !c->IsDestroying()) return c;
  // A nested canvas is drawn through its parent canvas's camera.
  for (GameObject* o = Owner() ? Owner()->Parent() : nullptr; o; o = o->Parent())
    if (Canvas* parent = o->GetComponent<Canvas>()) return parent->GetCamera();
  return nullptr;
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec2& world) const {
  render::Camera* cam = GetCamera();
  if (!cam) {
    world = screen;
    return true;
  }
  if (cam->TargetTexture()) return false;
  Rect vp = cam->ViewportRect();
  Rect area{vp.x * kReferenceWidth, vp.y * kReferenceHeight, vp.w * kReferenceWidth, vp.h * kReferenceHeight};
  if (area.w <= 0 || area.h <= 0 || !area.Contains(screen)) return false;
  Rect visible = cam->VisibleWorldRect({area.w, area.h});
  world = {visible.x + (screen.x - area.x) / area.w * visible.w, visible.y + (screen.y - area.y) / area.h * visible.h};
  return true;
}

}  // namespace engine::ui
