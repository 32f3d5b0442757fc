/*
 * Keeps one slot per shown child, in list order, and moves the rows by changing the slots' tops.
 * ContentChanged builds the slots, and only rows found there can be dragged. The drag handlers
 * either hold a row, through PickUp, MoveHeld and Drop, or pass the drag to the scroll view; held_
 * and scrolling_ record which. Retarget stacks the slots and sets each one's goal, and LateUpdate
 * eases the rows towards it. The sibling order is settled only in Drop, after the slots have
 * already been reordered.
 */
#include "platform/engine/widgets/reorderable_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/engine/time.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/engine/widgets/ui_util.h"

namespace engine::widgets {

namespace {
// Fast at first, slow at the end: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way is
// covered.
float EaseOut(float t) { return 1.f - (1.f - t) * (1.f - t); }

// The content's top and bottom edges in the local space of `view` (y up).
void EdgesIn(const Transform& content, const Transform& view, float& top, float& bottom) {
  Vec3 corners[4];
  content.WorldCorners(corners);
  // Starting values beyond any real coordinate, so the first corner replaces both. Taking the
  // extremes of all four corners makes their order irrelevant.
  top = -1e30f;
  bottom = 1e30f;
  for (const Vec3& c : corners) {
    const float y = view.InverseTransformPoint(c).y;
    top = std::max(top, y);
    bottom = std::min(bottom, y);
  }
}
}  // namespace

// The pointer goes into slots_, so it is stale after any insert, erase or clear. A null row must
// return early because a destroyed row's weak reference also reads as null and would match.
ReorderableList::Slot* ReorderableList::SlotOf(const GameObject* row) {
  if (!row) return nullptr;  // never a slot whose row is gone
  for (Slot& s : slots_)
    if (s.row.Get() == row) return &s;
  return nullptr;
}

const ReorderableList::Slot* ReorderableList::SlotOf(const GameObject* row) const {
  if (!row) return nullptr;
  for (const Slot& s : slots_)
    if (s.row.Get() == row) return &s;
  return nullptr;
}

std::vector<GameObject*> ReorderableList::Rows() const {
  std::vector<GameObject*> out;
  for (const Slot& s : slots_)
    if (GameObject* row = s.row.Get()) out.push_back(row);
  return out;
}

bool ReorderableList::IsAnimating() const {
  if (held_.Get()) return true;
  return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.t < 1.f; });
}

float ReorderableList::RowTop(const GameObject* row) const {
  const Slot* s = SlotOf(row);
  return s ? s->top : 0.f;
}

ScrollRect* ReorderableList::Scroll() const {
  // The search starts at the parent, so a ScrollRect on the content object itself is not
  // considered.
  GameObject* parent = Owner()->Parent();
  return parent ? parent->GetComponentInParent<ScrollRect>() : nullptr;
}

GameObject* ReorderableList::RowOf(GameObject* hit) const {
  // Climbs to the ancestor directly under the content. It still has to own a slot, so a child
  // added since the last ContentChanged is not a row yet.
  for (GameObject* o = hit; o; o = o->Parent())
    if (o->Parent() == Owner()) return SlotOf(o) ? o : nullptr;
  return nullptr;
}

bool ReorderableList::OnHandle(GameObject* hit, GameObject* row) const {
  if (handle_name.empty()) return true;
  // The row itself is tested too; the climb ends at the row's parent, so a matching name higher up
  // does not count.
  for (GameObject* o = hit; o && o != row->Parent(); o = o->Parent())
    if (o->Name() == handle_name) return true;
  return false;
}

bool ReorderableList::DownAt(Vec2 screen, float& down) const {
  const Transform& t = Owner()->GetTransform();
  Vec2 local;
  if (!ScreenToLocal(t, screen, local)) return false;
  down = t.LocalRect().Max().y - local.y;
  return true;
}

void ReorderableList::Start() { ContentChanged(); }

void ReorderableList::ContentChanged() {
  // Dropping needs the old slots and settles the sibling order, so it must come before the clear
  // and the re-read below.
  if (held_.Get()) Drop();
  held_ = nullptr;
  slots_.clear();
  for (GameObject* child : Owner()->Children()) {
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    Transform& t = child->GetTransform();
    Slot s;
    s.row = child;
    // Read before the anchors change, since a vertically stretched row gets its height from them;
    // the size delta below then restores that height.
    s.height = t.Size().y;
    // Rows hang from the content's top edge, keeping their own sideways anchors and height.
    const Vec2 lo = t.AnchorMin(), hi = t.AnchorMax();
    if (lo.y != 1.f || hi.y != 1.f) {
      t.SetAnchors({lo.x, 1.f}, {hi.x, 1.f});
      t.SetSizeDelta({t.SizeDelta().x, s.height});
    }
    slots_.push_back(s);
  }
  Retarget(true);
  FitContent();
}

float ReorderableList::ContentHeight() const {
  float total = padding_top + padding_bottom;
  // Spacing goes only between rows: three rows of 40 with spacing 10 and paddings of 5 make 10 +
  // 120 + 20 = 150.
  for (size_t i = 0; i < slots_.size(); ++i) total += slots_[i].height + (i > 0 ? spacing : 0.f);
  return total;
}

void ReorderableList::FitContent() {
  const float total = ContentHeight();
  Transform& t = Owner()->GetTransform();
  const Vec2 size = t.Size();
  if (std::fabs(size.y - total) > 0.01f) t.SetSize({size.x, total});
}

void ReorderableList::Place(Slot& s) const {
  GameObject* row = s.row.Get();
  if (!row) return;
  Transform& t = row->GetTransform();
  // Converts a top edge to the pivot's position with y up: top 50, height 40 and pivot.y 0.5 give
  // -50 - 20 = -70. This holds because ContentChanged anchored the row to the top edge.
  const float y = -s.top - (1.f - t.Pivot().y) * s.height;
  const Vec2 at = t.AnchoredPosition();
  if (at.y != y) t.SetAnchoredPosition({at.x, y});
}

void ReorderableList::Retarget(bool now) {
  float y = padding_top;
  for (Slot& s : slots_) {
    const bool held = s.row.Get() && s.row.Get() == held_.Get();
    if (now && !held) {
      s.top = s.from = s.to = y;
      s.t = 1.f;
      Place(s);
    } else if (!held && s.to != y) {
      // Starting from the drawn position lets a row that is already moving change its goal without
      // a jump.
      s.from = s.top;
      s.to = y;
      s.t = 0.f;
    } else {
      // Reached by the held row, whose top follows the finger while its goal is kept for the drop,
      // and by rows whose goal has not changed, whose ease carries on.
      s.to = y;
    }
    y += s.height + spacing;
  }
}

void ReorderableList::PickUp(GameObject* row, Vec2 anchor, int pointer) {
  Slot* s = SlotOf(row);
  float down = 0;
  // Returns without holding anything when the row has no slot or the point cannot be mapped, so
  // callers check held_ afterwards.
  if (!s || !DownAt(anchor, down)) return;
  held_ = row;
  held_pointer_ = pointer;
  held_from_ = held_place_ = static_cast<int>(s - slots_.data());
  // Must be read before the row becomes the last sibling, as Drop restores this index.
  held_sibling_ = row->SiblingIndex();
  held_scale_ = row->GetTransform().LocalScale();
  // Keeps the row from jumping to the finger: pressed at 70 with its top at 50, it stays 20 units
  // above the finger.
  grab_ = down - s->top;
  s->t = 1.f;
  // Drawn above the others while it is held; its place in the order is kept apart.
  row->SetAsLastSibling();
  row->GetTransform().SetLocalScale({held_scale_.x * lift_scale, held_scale_.y * lift_scale, held_scale_.z});
  // The press now belongs to the list: releasing it is a drop, not a tap on the row.
  input::PointerInput::Get().CancelClick(pointer);
  on_picked_up_.Emit(row);
}

void ReorderableList::MoveHeld(Vec2 screen) {
  // Stored even if the move fails below, because LateUpdate repeats the move with this point when
  // the list scrolls under a still finger.
  finger_ = screen;
  finger_known_ = true;
  GameObject* row = held_.Get();
  Slot* s = SlotOf(row);
  float down = 0;
  if (!s || !DownAt(screen, down)) return;
  // The max keeps the clamp's upper bound from falling below its lower one.
  const float lowest = std::max(padding_top, ContentHeight() - padding_bottom - s->height);
  s->top = std::clamp(down - grab_, padding_top, lowest);
  Place(*s);
  // The nearest slot among the others, as if the held row were taken out.
  int best = 0;
  // Compares the held top with the top each place would have. With two other rows of 40, spacing
  // 10 and no padding the places are at 0, 50 and 100, so a held top of 60 picks place 1. On a tie
  // the earlier place wins.
  float best_gap = 1e30f, y = padding_top;
  int place = 0;
  for (const Slot& o : slots_) {
    if (&o == s) continue;
    if (std::fabs(y - s->top) < best_gap) best_gap = std::fabs(y - s->top), best = place;
    y += o.height + spacing;
    ++place;
  }
  // The place after the last of the other rows, which the loop does not test.
  if (std::fabs(y - s->top) < best_gap) best = place;
  if (best == held_place_) return;
  // Copied first because the erase invalidates s. The new place was counted without the held row,
  // so it is the right insert index once that row is erased.
  Slot moved = *s;
  slots_.erase(slots_.begin() + held_place_);
  slots_.insert(slots_.begin() + best, moved);
  held_place_ = best;
  Retarget(false);
}

void ReorderableList::Drop() {
  GameObject* row = held_.Get();
  // Cleared before the signals go out, so their handlers see no held row.
  held_ = nullptr;
  finger_known_ = false;
  if (!row) return;
  row->GetTransform().SetLocalScale(held_scale_);
  // Back to where it was picked up, then beside the row it now follows or precedes.
  row->SetSiblingIndex(held_sibling_);
  const int from = held_from_, to = held_place_;
  if (to != from) {
    std::vector<GameObject*> others;
    for (const Slot& s : slots_)
      if (s.row.Get() && s.row.Get() != row) others.push_back(s.row.Get());
    // Moving up takes the index of the row that will follow, moving down that of the row that will
    // precede. With A, B, C, D and A going from 0 to 2, the others are B, C, D; A takes C's index
    // 2, giving B, C, A, D. Real sibling indices are used because hidden children have no slot.
    if (to < from && to < static_cast<int>(others.size())) row->SetSiblingIndex(others[static_cast<size_t>(to)]->SiblingIndex());
    else if (to > from && to - 1 < static_cast<int>(others.size())) row->SetSiblingIndex(others[static_cast<size_t>(to - 1)]->SiblingIndex());
  }
  if (Slot* s = SlotOf(row)) {
    s->from = s->top;
    s->t = s->top == s->to ? 1.f : 0.f;
  }
  // Reset before the signals, which is why both places were copied to locals.
  held_from_ = held_place_ = -1;
  on_dropped_.Emit(row);
  if (to != from) on_reordered_.Emit(row, from, to);
}

float ReorderableList::EdgeScroll(float dt) {
  ScrollRect* scroll = Scroll();
  if (!scroll || !finger_known_ || dt <= 0) return 0;
  const Transform& view = scroll->Viewport()->GetTransform();
  Vec2 local;
  if (!ScreenToLocal(view, finger_, local)) return 0;
  const Rect r = view.LocalRect();
  float top = 0, bottom = 0;
  EdgesIn(Owner()->GetTransform(), view, top, bottom);
  // How far the content reaches past each viewport edge; these limit the move so that scrolling
  // stops at the content's end.
  const float hidden_above = std::max(0.f, top - r.Max().y), hidden_below = std::max(0.f, r.Min().y - bottom);
  float move = 0;  // content moves up (positive) to show what is below
  if (edge_zone > 0 && local.y > r.Max().y - edge_zone) {
    // Speed grows with depth into the zone: 90 units into a zone of 120 gives 0.75, or 675 units
    // per second at an edge speed of 900.
    const float depth = std::clamp((local.y - (r.Max().y - edge_zone)) / edge_zone, 0.f, 1.f);
    move = -std::min(hidden_above, edge_speed * depth * dt);
  } else if (edge_zone > 0 && local.y < r.Min().y + edge_zone) {
    const float depth = std::clamp(((r.Min().y + edge_zone) - local.y) / edge_zone, 0.f, 1.f);
    move = std::min(hidden_below, edge_speed * depth * dt);
  }
  if (move == 0) return 0;
  scroll->StopMovement();
  Transform& t = Owner()->GetTransform();
  t.SetAnchoredPosition(t.AnchoredPosition() + Vec2{0, move});
  return move;
}

void ReorderableList::LateUpdate() {
  const float dt = static_cast<float>(Time::UnscaledDeltaTime());
  // Covers a press that ends without a drag, such as a long press released in place, where no
  // end-drag call does the drop.
  if (held_.Get() && !input::PointerInput::Get().IsPressed(held_pointer_)) Drop();
  // The held row was destroyed: its weak reference is empty but Drop never ran, so the places are
  // reset here.
  if (!held_.Get() && held_from_ >= 0) held_from_ = held_place_ = -1;
  // The content moved under the finger, so the held row has to be put back beneath it and its
  // place worked out again.
  if (held_.Get() && EdgeScroll(dt) != 0) MoveHeld(finger_);
  for (Slot& s : slots_) {
    if (s.t >= 1.f || (held_.Get() && s.row.Get() == held_.Get())) continue;
    s.t = ease_seconds > 0 ? std::min(1.f, s.t + dt / ease_seconds) : 1.f;
    // The last step takes the goal itself, so the row lands on it without rounding error.
    s.top = s.t >= 1.f ? s.to : s.from + (s.to - s.from) * EaseOut(s.t);
    Place(s);
  }
}

void ReorderableList::OnDisable() {
  if (held_.Get()) Drop();
  scrolling_ = false;
  finger_known_ = false;
  // LateUpdate drives the eases, so unfinished ones are completed at once instead of stopping
  // halfway.
  Retarget(true);
}

void ReorderableList::OnInitializePotentialDrag(input::PointerEventData& e) {
  // Forwarded every time, because it is not yet known whether the list or the scroll view will
  // take the drag.
  if (ScrollRect* s = Scroll()) s->OnInitializePotentialDrag(e);
}

void ReorderableList::OnBeginDrag(input::PointerEventData& e) {
  if (held_.Get()) {
    // After a long press the row is already held when the drag begins; other pointers are ignored
    // until it is dropped.
    if (e.pointer_id == held_pointer_) MoveHeld(e.position);
    return;
  }
  GameObject* hit = e.press_object.Get();
  GameObject* row = RowOf(hit);
  if (row && OnHandle(hit, row)) {
    // Measured from the press, so the row moves with the finger from where it went down.
    PickUp(row, e.press_position, e.pointer_id);
    if (held_.Get()) {
      MoveHeld(e.position);
      return;
    }
  }
  scrolling_ = true;
  if (ScrollRect* s = Scroll()) s->OnBeginDrag(e);
}

void ReorderableList::OnDrag(input::PointerEventData& e) {
  if (held_.Get()) {
    if (e.pointer_id == held_pointer_) MoveHeld(e.position);
    return;
  }
  if (scrolling_)
    if (ScrollRect* s = Scroll()) s->OnDrag(e);
}

void ReorderableList::OnEndDrag(input::PointerEventData& e) {
  if (held_.Get()) {
    if (e.pointer_id == held_pointer_) Drop();
    return;
  }
  if (!scrolling_) return;
  scrolling_ = false;
  if (ScrollRect* s = Scroll()) s->OnEndDrag(e);
}

void ReorderableList::OnLongPress(input::PointerEventData& e) {
  // The handle is not checked, so a long press anywhere on a row picks it up, unless this drag
  // already belongs to the scroll view.
  if (!long_press_picks || held_.Get() || scrolling_) return;
  GameObject* row = RowOf(e.press_object.Get());
  if (!row) return;
  PickUp(row, e.position, e.pointer_id);
  if (held_.Get()) {
    // Lets the edge scroll work before the finger has moved at all.
    finger_ = e.position;
    finger_known_ = true;
  }
}

void ReorderableList::RegisterType(ComponentRegistry& r) {
  r.Register<ReorderableList>("ReorderableList",
                              [](ReorderableList& l, const PropertyReader& p) {
                                p.Read("spacing", l.spacing);
                                p.Read("paddingTop", l.padding_top);
                                p.Read("paddingBottom", l.padding_bottom);
                                p.Read("handleName", l.handle_name);
                                p.Read("longPressPicks", l.long_press_picks);
                                p.Read("easeSeconds", l.ease_seconds);
                                p.Read("edgeZone", l.edge_zone);
                                p.Read("edgeSpeed", l.edge_speed);
                                p.Read("liftScale", l.lift_scale);
                              })
      .Copy([](const ReorderableList& a, ReorderableList& b) {
        // Copies settings only; slots, drag state and signals stay with each list. A new setting
        // needs a line here and in the reader above.
        b.spacing = a.spacing;
        b.padding_top = a.padding_top;
        b.padding_bottom = a.padding_bottom;
        b.handle_name = a.handle_name;
        b.long_press_picks = a.long_press_picks;
        b.ease_seconds = a.ease_seconds;
        b.edge_zone = a.edge_zone;
        b.edge_speed = a.edge_speed;
        b.lift_scale = a.lift_scale;
      });
}

}  // namespace engine::widgets
