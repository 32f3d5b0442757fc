/*
 * Resolves where an object sits: anchors, pivot and size delta against the parent's rect, then a
 * matrix chained up to the root. Setters compare with the stored value, write it and mark the
 * subtree dirty; sizes and matrices are worked out on the next read, which pulls what it needs
 * from the ancestors. World and size have separate dirty flags, because a move leaves sizes valid
 * while a resize spoils both. With caches off, reads recompute the chain and leave the flags
 * alone.
 */
#include "platform/engine/transform.h"

#include "platform/engine/caching.h"
#include "platform/engine/game_object.h"

namespace engine {

namespace {
const Transform* ParentTransform(const GameObject* owner) {
  return owner->Parent() ? &owner->Parent()->GetTransform() : nullptr;
}
}  // namespace

void Transform::Invalidate(bool size) {
  // Dirty nodes have dirty subtrees (a node cleans its ancestors before itself), so the walk
  // stops where nothing new would be marked.
  if (world_dirty_ && (!size || size_dirty_)) return;
  world_dirty_ = true;
  if (size) size_dirty_ = true;
  for (size_t i = 0; i < owner_->ChildCount(); ++i) owner_->Child(i)->GetTransform().Invalidate(size);
}

void Transform::RectChanged() {
  Invalidate(true);
  owner_->MarkLayoutChanged();
}

// Switches size and placement to the rect formulas, so both go dirty even if the calling setter
// then finds its own value unchanged.
void Transform::BecomeRect() {
  if (is_rect_) return;
  is_rect_ = true;
  RectChanged();
}

void Transform::SetIsRect(bool is_rect) {
  if (is_rect_ == is_rect) return;
  is_rect_ = is_rect;
  RectChanged();
}

void Transform::SetLocalEuler(Vec3 degrees) {
  if (euler_ == degrees) return;
  euler_ = degrees;
  Invalidate(false);
}

void Transform::SetLocalScale(Vec3 s) {
  if (scale_ == s) return;
  scale_ = s;
  Invalidate(false);
}

void Transform::SetAnchors(Vec2 min, Vec2 max) {
  BecomeRect();
  if (anchor_min_ == min && anchor_max_ == max) return;
  anchor_min_ = min;
  anchor_max_ = max;
  RectChanged();
}

void Transform::SetPivot(Vec2 p) {
  BecomeRect();
  if (pivot_ == p) return;
  pivot_ = p;
  Invalidate(false);  // moves this node's placement and its children's, not sizes
  owner_->MarkLayoutChanged();
}

void Transform::SetAnchoredPosition(Vec2 p) {
  BecomeRect();
  if (anchored_ == p) return;
  anchored_ = p;
  // No size depends on the anchored position, so only the matrices go stale and the layout is not
  // marked.
  Invalidate(false);
}

void Transform::SetSizeDelta(Vec2 s) {
  BecomeRect();
  if (size_delta_ == s) return;
  size_delta_ = s;
  RectChanged();
}

Vec2 Transform::ParentSize() const {
  const Transform* p = ParentTransform(owner_);
  if (!p) return {0, 0};
  if (!p->is_rect_) {
    // Read anyway while caching, so a clean size always has clean ancestors.
    if (CachesEnabled()) (void)p->Size();
    return {0, 0};
  }
  return p->Size();
}

Vec2 Transform::ParentPivotOffset() const {
  const Transform* p = ParentTransform(owner_);
  if (!p || !p->is_rect_) return {0, 0};
  Vec2 s = p->Size();
  return {-p->pivot_.x * s.x, -p->pivot_.y * s.y};
}

Vec2 Transform::AnchorReference() const {
  Vec2 parent_size = ParentSize();
  // With split anchors the pivot picks the point between them. In a parent 200 wide with pivot
  // 0.5, both anchors at 1 give -100 + 200 = 100, the parent's right edge.
  Vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
  return ParentPivotOffset() + anchor * parent_size;
}

Vec2 Transform::ComputeSize() const {
  // Read before the rect test so that a plain node cleans its parent's size too. A clean child
  // under a dirty parent would stay stale, since Invalidate stops at the parent.
  Vec2 parent = ParentSize();
  if (!is_rect_) return size_delta_;
  return parent * (anchor_max_ - anchor_min_) + size_delta_;
}

Vec2 Transform::Size() const {
  if (!CachesEnabled()) return ComputeSize();
  if (size_dirty_) {
    size_ = ComputeSize();
    size_dirty_ = false;
  }
  return size_;
}

void Transform::SetSize(Vec2 size) {
  BecomeRect();
  // Takes out the part the anchors already supply: in a parent 1080 wide, anchors 0.2 to 0.8 give
  // 648, so a size of 700 stores a delta of 52.
  SetSizeDelta(size - ParentSize() * (anchor_max_ - anchor_min_));
}

// Edge offsets from the anchor rectangle, as in the usual rect-transform model:
// offsetMin = anchored - sizeDelta * pivot, offsetMax = anchored + sizeDelta * (1 - pivot).
Vec2 Transform::OffsetMin() const { return anchored_ - size_delta_ * pivot_; }

Vec2 Transform::OffsetMax() const { return anchored_ + size_delta_ * (Vec2{1, 1} - pivot_); }

void Transform::SetOffsets(Vec2 offset_min, Vec2 offset_max) {
  BecomeRect();
  const Vec2 size_delta = offset_max - offset_min;
  SetSizeDelta(size_delta);
  // Inverse of OffsetMin. Offsets 10 and -30 with pivot 0.5 give a delta of -40 and an anchored
  // position of 10 - 20 = -10.
  SetAnchoredPosition(offset_min + size_delta * pivot_);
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
  const Vec2 anchored = is_rect_ ? p.XY() - AnchorReference() : anchored_;
  // Both are compared because SetAnchoredPosition leaves position_ behind: asking for the old
  // position again must still move the node back.
  if (position_ == p && anchored_ == anchored) return;
  position_ = p;
  anchored_ = anchored;
  Invalidate(false);
}

Mat4 Transform::LocalMatrix() const { return Mat4::Trs(LocalPosition(), euler_, scale_); }

Mat4 Transform::WorldMatrix() const {
  if (CachesEnabled() && !world_dirty_) return world_;
  const Transform* p = ParentTransform(owner_);
  // The recursion cleans every ancestor before this node clears its own flag, which the early stop
  // in Invalidate relies on.
  Mat4 world = p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
  if (CachesEnabled()) {
    world_ = world;
    world_dirty_ = false;
  }
  return world;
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
  // Adds up the z angles only; x and y rotations up the tree do not count.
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
