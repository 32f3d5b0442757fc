/*
 * Works out whether a point hits a UI element and in what colour it is drawn. Canvas, group alpha
 * and clipping depend on ancestors and are looked up at each call, so reparenting needs no update
 * here.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/mask.h"

namespace engine::ui {

bool Graphic::ToLocal(Vec2 world_point, Vec2& local) const {
  const Transform& t = GetTransform();
  Vec3 l = t.InverseTransformPoint({world_point.x, world_point.y, t.WorldPosition().z});
  if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
  local = l.XY();
  return true;
}

bool Graphic::HitTest(Vec2 world_point) const {
  Vec2 local;
  if (!ToLocal(world_point, local) || !GetTransform().LocalRect().Contains(local)) return false;
  // The clip rect is compared in world space, unlike the element's own rect, which is tested in
  // local space.
  if (auto clip = ClipRectFor(Owner()); clip && !clip->Contains(world_point)) return false;
  return true;
}

Canvas* Graphic::GetCanvas() const {
  for (GameObject* o = Owner(); o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// Nested groups multiply, so 0.5 inside 0.4 gives 0.2; a disabled group counts as 1.
float Graphic::GroupAlpha() const {
  float a = 1;
  for (GameObject* o = Owner(); o; o = o->Parent())
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->Enabled()) a *= g->Alpha();
  return a;
}

Color Graphic::EffectiveColor() const {
  Color c = color_;
  if (material_) {
    c = c * material_->Tint();
    c.a *= material_->AlphaFactor();
    // A graphic that cannot cut its pixels shows a noise dissolve as a fade.
    if (material_->IsNoiseDissolve() && !CutsNoiseDissolve()) c.a *= material_->DissolveKept();
  }
  c.a *= GroupAlpha();
  return c;
}

bool Graphic::Drawn() const {
  Mask* m = Owner() ? Owner()->GetComponent<Mask>() : nullptr;
  // A disabled mask does not hide its graphic.
  return !(m && m->Enabled() && !m->ShowMaskGraphic());
}

}  // namespace engine::ui
