// The screen and object helpers of Const.
#include "client/framework/const_ui.h"

#include <cmath>

#include "client/data/file_manager.h"
#include "client/data/str_meta.h"
#include "platform/engine/anim/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

std::string Const::GetGrade(GradeType grade) {
  switch (grade) {
    case GradeType::Common: return StrMeta::Get("COMMON");
    case GradeType::Rare: return StrMeta::Get("RARE");
    case GradeType::Epic: return StrMeta::Get("EPIC");
    case GradeType::Legendary: return StrMeta::Get("LEGENDARY");
    default: return {};
  }
}

std::string Const::VERSION_PATH() { return FileManager::PathForDocumentsFile("VersionInfo.txt"); }

void Const::SafeActive(engine::Component* component, bool active) {
  // A component without an owner is ignored like a null one, since the owner is what gets
  // switched.
  if (component && component->Owner()) component->Owner()->SetActive(active);
}

void Const::SafeActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void Const::SafeActive(const std::vector<engine::GameObject*>* objects, bool active) {
  if (!objects) return;
  // Null entries are skipped by the single-object overload, so a list may have gaps.
  for (engine::GameObject* o : *objects) SafeActive(o, active);
}

// Only NaN is replaced; infinities pass through unchanged.
float Const::SafeFloat(float x) { return std::isnan(x) ? 0.0f : x; }

void Const::MatchOther(engine::GameObject* rect, const engine::GameObject* other) {
  if (!rect || !other) return;
  engine::Transform& t = rect->GetTransform();
  const engine::Transform& o = other->GetTransform();
  t.SetWorldPosition(o.WorldPosition());
  t.SetLocalScale(o.LocalScale());
  const engine::Vec2 size = o.Size();
  // Each call changes one axis and reads the other back from the target, so the width is in place
  // before the height is written.
  t.SetSize({size.x, t.Size().y});
  t.SetSize({t.Size().x, size.y});
  t.SetPivot(o.Pivot());
}

void Const::SetPivot(engine::GameObject* rect, const engine::Vec2& pivot) {
  if (!rect) return;
  engine::Transform& t = rect->GetTransform();
  const engine::Vec2 size = t.Size();
  const engine::Vec2 delta = pivot - t.Pivot();
  // The pivot's shift in local units. A 200 x 100 rectangle going from pivot (0,0) to (0.5,0.5)
  // has its position moved by (100,50), which keeps its edges where they were.
  const engine::Vec3 moved = t.LocalPosition() + engine::Vec3{delta.x * size.x, delta.y * size.y, 0};
  // The pivot first: with stretched anchors the anchored position is measured from a point
  // that moves with the pivot, so the position is set against the new pivot.
  t.SetPivot(pivot);
  t.SetLocalPosition(moved);
}

engine::Vec3 Const::GetCenterPosition(const engine::GameObject* rect) {
  if (!rect) return {};
  const engine::Transform& t = rect->GetTransform();
  const engine::Vec2 size = t.Size();
  const engine::Vec2 pivot = t.Pivot();
  // The centre as an offset from the pivot, then taken to world space. For 200 x 100 with pivot
  // (0,0) the local point is (100,50); with a centred pivot it is the local origin.
  return t.TransformPoint({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0});
}

float Const::DistanceToPoint(const engine::Vec2& a, const engine::Vec2& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

float Const::AngleToPoint(const engine::Vec2& a, const engine::Vec2& b) {
  // The direction from b to a, in -180 to 180: a = (1,1) and b = (0,0) give 45, and swapping them
  // gives -135. The factor is 180 / pi.
  return std::atan2(a.y - b.y, a.x - b.x) * 57.29578f;
}

engine::Rect Const::GetWorldRect(const engine::GameObject* rect, const engine::Vec2& scale) {
  if (!rect) return {};
  engine::Vec3 corners[4];
  rect->GetTransform().WorldCorners(corners);
  const engine::Vec2 size = rect->GetTransform().Size();
  // The size is the transform's own, not measured between the corners, so the caller's scale has
  // to bring it into the units of the corner position.
  return {corners[0].x, corners[0].y, size.x * scale.x, size.y * scale.y};
}

bool Const::HasParameter(std::string_view name, const engine::anim::Animator* animator) {
  // A null animator answers false, so callers need no test of their own.
  return animator && animator->HasParameter(name);
}
