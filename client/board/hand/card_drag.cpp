/*
 * Lets a hand card be dragged onto a lane and reports the card's number and the lane through
 * onDrop. A drag starts as either the card's or an enclosing scroller's and stays so until it
 * ends. On release the lane is looked up from the object under the pointer, then by testing the
 * pointer against the registered lane rectangles.
 */
#include "client/board/hand/card_drag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/board/hand/play_card_view.h"

// Climbs from the hit object to the nearest enabled target, so touching a lane's child counts as
// the lane.
int LaneDropTarget::LaneAt(engine::GameObject* hit) {
  for (engine::GameObject* o = hit; o; o = o->Parent())
    if (auto* t = o->GetComponent<LaneDropTarget>(); t && t->IsActiveAndEnabled()) return t->lineIndex;
  return -1;
}

namespace {
std::vector<engine::Weak<LaneDropTarget>>& Targets() {
  static std::vector<engine::Weak<LaneDropTarget>> targets;
  return targets;
}
}  // namespace

void LaneDropTarget::Mark(engine::GameObject* laneUi, int lineIndex) {
  if (!laneUi) return;
  auto* t = laneUi->GetComponent<LaneDropTarget>();
  if (!t) {
    t = laneUi->AddComponent<LaneDropTarget>();
    auto& all = Targets();
    // A lane is registered only once, when its component is added. Targets that have since been
    // destroyed are cleared out at the same time.
    std::erase_if(all, [](const engine::Weak<LaneDropTarget>& w) { return !w.Alive(); });
    all.emplace_back(t);
  }
  t->lineIndex = lineIndex;
}

int LaneDropTarget::LaneAtPoint(engine::Vec2 position) {
  for (auto& w : Targets()) {
    LaneDropTarget* t = w.Get();
    if (!t || !t->IsActiveAndEnabled()) continue;
    engine::Vec2 world = position;
    // The corners are in world space, so the pointer must be converted too. A lane whose canvas
    // cannot convert it is skipped.
    if (auto* canvas = t->Owner()->GetComponentInParent<engine::ui::Canvas>(); canvas && !canvas->ScreenToWorld(position, world))
      continue;
    engine::Vec3 c[4];
    t->GetTransform().WorldCorners(c);
    // Corners 0 and 2 are opposite; min and max keep the test right if the rectangle is flipped.
    // Edges count as inside, and the first registered match wins.
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    if (world.x >= x0 && world.x <= x1 && world.y >= y0 && world.y <= y1) return t->lineIndex;
  }
  return -1;
}

CardDragTrigger* CardDragTrigger::On(engine::GameObject* touch, PlayCardView* card) {
  if (!touch || !card) return nullptr;
  auto* t = touch->GetComponent<CardDragTrigger>();
  if (!t) t = touch->AddComponent<CardDragTrigger>();
  t->card_ = card;
  return t;
}

engine::ui::CanvasGroup* CardDragTrigger::Group() {
  PlayCardView* card = card_.Get();
  if (!card) return nullptr;
  auto* g = card->Owner()->GetComponent<engine::ui::CanvasGroup>();
  return g ? g : card->Owner()->AddComponent<engine::ui::CanvasGroup>();
}

void CardDragTrigger::OnBeginDrag(engine::input::PointerEventData& e) {
  PlayCardView* card = card_.Get();
  if (!card || !card->Card || dragging_) return;
  // Sideways inside a scroller: the scroller's drag, not the card's.
  if (std::fabs(e.delta.x) > std::fabs(e.delta.y)) {
    for (engine::GameObject* o = Owner()->Parent(); o; o = o->Parent())
      if (auto* s = o->GetComponent<engine::widgets::ScrollRect>()) {
        // dragging_ stays false, so later events go to the scroller and the card never moves. If
        // no scroller is found, a sideways drag moves the card after all.
        scroll_ = s;
        s->OnInitializePotentialDrag(e);
        s->OnBeginDrag(e);
        return;
      }
  }
  dragging_ = true;
  home_ = card->GetTransform().AnchoredPosition();
  // Otherwise the card under the pointer would catch the raycast and hide the lane beneath it.
  if (auto* g = Group()) g->SetBlocksRaycasts(false);
  OnDrag(e);
}

void CardDragTrigger::OnDrag(engine::input::PointerEventData& e) {
  if (auto* s = scroll_.Get()) {
    s->OnDrag(e);
    return;
  }
  PlayCardView* card = card_.Get();
  if (!dragging_ || !card) return;
  // Measured from the press point, not added up per event: home (100, 0), press (10, 10) and
  // pointer (40, 30) give (130, 20).
  card->GetTransform().SetAnchoredPosition(home_ + (e.position - e.press_position));
}

void CardDragTrigger::OnEndDrag(engine::input::PointerEventData& e) {
  if (auto* s = scroll_.Get()) {
    s->OnEndDrag(e);
    scroll_ = nullptr;
    return;
  }
  if (!dragging_) return;
  dragging_ = false;
  PlayCardView* card = card_.Get();
  // If the card is gone, the number is -1 and onDrop is not called.
  const int64_t id = card ? card->CardId() : -1;
  // Back to its place first: a taken play rebinds or hides the widget in place.
  GoBack();
  int lane = LaneDropTarget::LaneAt(e.current_object.Get());
  if (lane < 0) lane = LaneDropTarget::LaneAtPoint(e.position);
  if (lane >= 0 && id >= 0 && onDrop) onDrop(id, lane);
}

void CardDragTrigger::GoBack() {
  PlayCardView* card = card_.Get();
  if (!card) return;
  card->GetTransform().SetAnchoredPosition(home_);
  if (auto* g = Group()) g->SetBlocksRaycasts(true);
}
