/*
 * Moves a content rect inside a viewport and keeps its edges in bounds. A drag computes the
 * position from where it began, while LateUpdate applies the glide and the spring back once no
 * drag runs; both use CalculateOffset for the edges and SetContentPosition for the move and the
 * change signal. Bounds are compared in the viewport's local space. During a drag LateUpdate also
 * measures velocity_, which the glide then spends.
 */
#include "platform/engine/widgets/scroll_rect.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/widgets/ui_util.h"

namespace engine::widgets {

namespace {
// Damps an overshoot: the result keeps its sign and approaches view_size without reaching it. An
// overshoot of 100 in a view of 200 gives about 43.
float RubberDelta(float over, float view_size) {
  if (view_size <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / view_size) + 1)) * view_size * (over < 0 ? -1.f : 1.f);
}
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

GameObject* ScrollRect::Viewport() const {
  GameObject* v = viewport_.Get();
  return v ? v : Owner();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = Viewport()->GetTransform().LocalRect();
  return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  GameObject* content = content_.Get();
  if (!content) return {};
  Vec3 corners[4];
  content->GetTransform().WorldCorners(corners);
  const Transform& view = Viewport()->GetTransform();
  // Inverted start values let the first corner set both ends. Taking all four corners gives
  // rotated content an axis-aligned box.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (auto& c : corners) {
    Vec3 l = view.InverseTransformPoint(c);
    b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
    b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
  }
  // Content smaller than the view behaves as if it filled the view, placed by its pivot.
  Bounds vb = ViewBounds();
  Vec2 pivot = content->GetTransform().Pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = Axis(vb.Size(), a) - Axis(b.Size(), a);
    if (excess > 0) {
      // The pivot splits the excess: content 60 wide in a view of 100 with pivot 0.5 grows by 20
      // on each side.
      float lo = Axis(b.min, a) - excess * Axis(pivot, a);
      Axis(b.min, a) = lo;
      Axis(b.max, a) = lo + Axis(vb.Size(), a);
    }
  }
  return b;
}

// Returns the correction that closes a gap at the view's edges once the content has moved by
// delta. With a view of 0..100 and content at 10..210 after the move, min_off is -10, so the
// content must go back by 10. Locked axes give 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movement_ == MovementType::Unrestricted || !content_.Get()) return offset;
  Bounds vb = ViewBounds(), cb = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal_ : !vertical_) continue;
    float lo = Axis(cb.min, a) + Axis(delta, a), hi = Axis(cb.max, a) + Axis(delta, a);
    float max_off = Axis(vb.max, a) - hi;
    float min_off = Axis(vb.min, a) - lo;
    if (min_off < -0.001f) Axis(offset, a) = min_off;
    else if (max_off > 0.001f) Axis(offset, a) = max_off;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  GameObject* content = content_.Get();
  if (!content) return;
  Transform& t = content->GetTransform();
  Vec2 cur = t.AnchoredPosition();
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  // Keeps the signal silent when nothing moves, as in a drag along a locked axis.
  if (p == cur) return;
  t.SetAnchoredPosition(p);
  on_value_changed_.Emit(NormalizedPosition());
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Bounds vb = ViewBounds(), cb = ContentBounds();
  float hidden = cb.Size().x - vb.Size().x;
  // With nothing hidden the division below would be by about zero, so the answer is one of the
  // ends.
  if (hidden <= 0.001f) return vb.min.x > cb.min.x ? 1.f : 0.f;
  return (vb.min.x - cb.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
  Bounds vb = ViewBounds(), cb = ContentBounds();
  float hidden = cb.Size().y - vb.Size().y;
  if (hidden <= 0.001f) return vb.min.y > cb.min.y ? 1.f : 0.f;
  return (vb.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float v, int axis) {
  GameObject* content = content_.Get();
  if (!content || !std::isfinite(v)) return;
  Bounds vb = ViewBounds(), cb = ContentBounds();
  float hidden = Axis(cb.Size(), axis) - Axis(vb.Size(), axis);
  // v is not clamped, so 1.5 goes past the end. With 200 hidden, 0.25 puts the content's low edge
  // 50 below the view's.
  float target_min = Axis(vb.min, axis) - v * hidden;
  float shift = target_min - Axis(cb.min, axis);
  if (std::fabs(shift) <= 0.01f) return;
  Transform& t = content->GetTransform();
  Vec2 pos = t.AnchoredPosition();
  Axis(pos, axis) += shift;
  t.SetAnchoredPosition(pos);
  // A glide left running would carry the content off the position just set.
  Axis(velocity_, axis) = 0;
  on_value_changed_.Emit(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(input::PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(input::PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content_.Get()) return;
  Vec2 local;
  if (!ScreenToLocal(Viewport()->GetTransform(), e.position - e.delta, local)) return;
  pointer_start_ = local;  // from where the finger was pressed, so no movement is lost
  content_start_ = content_.Get()->GetTransform().AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(input::PointerEventData& e) {
  if (!dragging_ || !IsActiveAndEnabled() || !content_.Get()) return;
  Vec2 local;
  if (!ScreenToLocal(Viewport()->GetTransform(), e.position, local)) return;
  // Measured from the drag's start rather than summed per event, so edge corrections do not build
  // up.
  Vec2 pos = content_start_ + (local - pointer_start_);
  Vec2 offset = CalculateOffset(pos - content_.Get()->GetTransform().AnchoredPosition());
  pos = pos + offset;
  if (movement_ == MovementType::Elastic) {
    Bounds vb = ViewBounds();
    // pos is at the edge here; subtracting the damped offset lets it out again, about 43 for an
    // offset of -100 in a view of 200.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, vb.Size().x);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, vb.Size().y);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(input::PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // Keeps the first frame after re-enabling from deriving a velocity from an old position.
  has_prev_ = false;
}

void ScrollRect::LateUpdate() {
  GameObject* content = content_.Get();
  if (!content) return;
  const float dt = static_cast<float>(Time::UnscaledDeltaTime());
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vec2 pos = content->GetTransform().AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float& v = Axis(velocity_, a);
      if (movement_ == MovementType::Elastic && Axis(offset, a) != 0) {
        Axis(pos, a) = SmoothDamp(Axis(pos, a), Axis(pos, a) + Axis(offset, a), v, elasticity_, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia_) {
        // The power makes the decay independent of frame rate: at 0.135, 13.5% of the speed is
        // left after one second.
        v *= std::pow(deceleration_, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(pos, a) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movement_ == MovementType::Clamped) {
      // Trims the glide's step before it is applied, so clamped content stops at the edge.
      Vec2 off = CalculateOffset(pos - content->GetTransform().AnchoredPosition());
      pos = pos + off;
    }
    SetContentPosition(pos);
  }
  Vec2 now = content->GetTransform().AnchoredPosition();
  if (dragging_ && inertia_ && dt > 0 && has_prev_) {
    Vec2 fresh = (now - prev_position_) * (1.f / dt);
    // Blends in a share of the newest speed to smooth uneven input: 0.2 at a dt of 0.02, all of it
    // from 0.1 up.
    velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
  }
  prev_position_ = now;
  has_prev_ = true;
}

}  // namespace engine::widgets
