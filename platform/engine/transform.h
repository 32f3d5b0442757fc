#pragma once
// Placement of a game object: a rect transform (anchors, pivot, anchored position, size) for
// UI, plus 3D position, Euler rotation and scale. Every object has one; an object whose
// parent has no rect uses its local position directly.
//
// The world matrix and the resolved size are cached. Every setter that changes an input marks
// this node and its subtree dirty (position, rotation and scale: the world matrices; anchors,
// pivot, size and offsets: the sizes too), as does a reparent; a dirty node recomputes from
// its parent on the next read. A clean node therefore always has clean ancestors.
#include "platform/engine/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  // 3D placement relative to the parent. For a rect transform, x and y follow from the
  // anchors and the anchored position; setting them moves the anchored position.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 LocalEuler() const { return euler_; }
  void SetLocalEuler(Vec3 degrees);
  Vec3 LocalScale() const { return scale_; }
  void SetLocalScale(Vec3 s);

  // Rect transform.
  bool IsRect() const { return is_rect_; }
  void SetIsRect(bool is_rect);
  Vec2 AnchorMin() const { return anchor_min_; }
  Vec2 AnchorMax() const { return anchor_max_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchored_; }
  Vec2 SizeDelta() const { return size_delta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 p);
  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 s);
  // Size along each axis once the anchors are resolved against the parent's rect.
  Vec2 Size() const;
  void SetSize(Vec2 size);  // keeps the anchors, adjusts the size delta
  // Edge offsets from the anchors (left/bottom and right/top).
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsets(Vec2 offset_min, Vec2 offset_max);
  // The rect in local space, relative to the pivot.
  Rect LocalRect() const;

  // World conversion.
  Mat4 LocalMatrix() const;
  Mat4 WorldMatrix() const;
  Vec3 WorldPosition() const { return WorldMatrix().Translation(); }
  void SetWorldPosition(Vec3 p);
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().TransformPoint(world); }
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().TransformPoint(local); }
  // Scale accumulated from the root (ignores rotation shear; enough for UI and sprites).
  Vec3 LossyScale() const;
  float WorldRotationZ() const;
  // Rect corners in world space: bottom-left, top-left, top-right, bottom-right.
  void WorldCorners(Vec3 out[4]) const;

  GameObject* Owner() const { return owner_; }

 private:
  friend class GameObject;
  // Marks this node and its subtree dirty: world matrices, and sizes too when `size`.
  void Invalidate(bool size);
  // An input of the resolved size or of the children's placement changed.
  void RectChanged();
  void BecomeRect();  // rect setters turn a plain transform into a rect one
  Vec2 ComputeSize() const;
  Vec2 ParentSize() const;
  Vec2 ParentPivotOffset() const;  // parent's rect minimum relative to its pivot
  Vec2 AnchorReference() const;    // where the anchored position is measured from, in parent space

  GameObject* owner_;
  Vec3 position_{};  // z always; x, y only for non-rect transforms
  Vec3 euler_{};
  Vec3 scale_{1, 1, 1};
  bool is_rect_ = false;
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_{};
  Vec2 size_delta_{100, 100};
  mutable Mat4 world_;
  mutable Vec2 size_;
  mutable bool world_dirty_ = true;
  mutable bool size_dirty_ = true;
};

}  // namespace engine
