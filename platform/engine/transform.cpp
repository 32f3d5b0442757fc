#include "platform/engine/transform.h"

#include "platform/engine/game_object.h"

namespace engine {

namespace {
const Transform* ParentTransform(const GameObject* owner) {
  return owner->Parent() ? &owner->Parent()->GetTransform() : nullptr;
}
}  // namespace

Vec2 Transform::ParentSize() const {
  const Transform* p = ParentTransform(owner_);
  return p && p->is_rect_ ? p->Size() : Vec2{0, 0};
}

Vec2 Transform::ParentPivotOffset() const {
  const Transform* p = ParentTransform(owner_);
  if (!p || !p->is_rect_) return {0, 0};
  Vec2 s = p->Size();
  return {-p->pivot_.x * s.x, -p->pivot_.y * s.y};
}

Vec2 Transform::AnchorReference() const {
  Vec2 parent_size = ParentSize();
  Vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
  return ParentPivotOffset() + anchor * parent_size;
}

Vec2 Transform::Size() const {
  if (!is_rect_) return size_delta_;
  return ParentSize() * (anchor_max_ - anchor_min_) + size_delta_;
}

void Transform::SetSize(Vec2 size) {
  size_delta_ = size - ParentSize() * (anchor_max_ - anchor_min_);
  is_rect_ = true;
}

// Edge offsets from the anchor rectangle, as in the usual rect-transform model:
// offsetMin = anchored - sizeDelta * pivot, offsetMax = anchored + sizeDelta * (1 - pivot).
Vec2 Transform::OffsetMin() const { return anchored_ - size_delta_ * pivot_; }

Vec2 Transform::OffsetMax() const { return anchored_ + size_delta_ * (Vec2{1, 1} - pivot_); }

void Transform::SetOffsets(Vec2 offset_min, Vec2 offset_max) {
  size_delta_ = offset_max - offset_min;
  anchored_ = offset_min + size_delta_ * pivot_;
  is_rect_ = true;
}

Rect Transform::LocalRect() const {
  Vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec3 Transform::LocalPosition() const {
  if (!is_rect_) return position_;
  Vec2 p = AnchorReference() + anchored_;
  return {p.x, p.y, position_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  position_ = p;
  if (is_rect_) anchored_ = p.XY() - AnchorReference();
}

Mat4 Transform::LocalMatrix() const { return Mat4::Trs(LocalPosition(), euler_, scale_); }

Mat4 Transform::WorldMatrix() const {
  const Transform* p = ParentTransform(owner_);
  return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

void Transform::SetWorldPosition(Vec3 p) {
  const Transform* parent = ParentTransform(owner_);
  SetLocalPosition(parent ? parent->WorldMatrix().Inverse().TransformPoint(p) : p);
}

Vec3 Transform::LossyScale() const {
  const Transform* p = ParentTransform(owner_);
  Vec3 s = scale_;
  if (p) {
    Vec3 ps = p->LossyScale();
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

float Transform::WorldRotationZ() const {
  const Transform* p = ParentTransform(owner_);
  return euler_.z + (p ? p->WorldRotationZ() : 0.f);
}

void Transform::WorldCorners(Vec3 out[4]) const {
  Rect r = LocalRect();
  Mat4 w = WorldMatrix();
  out[0] = w.TransformPoint({r.x, r.y, 0});
  out[1] = w.TransformPoint({r.x, r.y + r.h, 0});
  out[2] = w.TransformPoint({r.x + r.w, r.y + r.h, 0});
  out[3] = w.TransformPoint({r.x + r.w, r.y, 0});
}

}  // namespace engine
