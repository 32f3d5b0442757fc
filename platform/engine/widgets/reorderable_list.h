#pragma once
// A vertical list whose rows the player drags into a new order. The component sits on the
// content object; its active children are the rows, stacked from the top in sibling order, and
// the sibling order is the list's order once a drag has ended.
//
// - A drag that begins on a row's handle (a descendant named `handle_name`, or the whole row
//   when that is empty), or any drag after a long press on a row, picks the row up. A press
//   held for a long press and released without moving is a drop in place, never a click.
// - The held row follows the finger and is drawn above the others (it is the last sibling
//   while held); the others ease to make room; on release the held row eases into its slot
//   and takes its place in the sibling order.
// - Any other drag goes to the nearest ScrollRect above the content, so the list still
//   scrolls. While a row is held near the viewport's top or bottom edge the list scrolls that
//   way when the content is taller than the view.
// - ContentChanged() re-reads the rows after rows were added, shown or hidden, and places them
//   at once; a drag in progress is dropped where it is first.
// Time: the eases and the edge scroll run on real (unscaled) time, as scroll views do.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/object.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace engine::widgets {

class ScrollRect;

class ReorderableList : public Component,
                        public input::InitializePotentialDragHandler,
                        public input::BeginDragHandler,
                        public input::DragHandler,
                        public input::EndDragHandler,
                        public input::LongPressHandler {
 public:
  const char* TypeName() const override { return "ReorderableList"; }

  float spacing = 0;
  float padding_top = 0, padding_bottom = 0;
  std::string handle_name = "Handle";
  bool long_press_picks = true;
  float ease_seconds = 0.15f;  // how long the rows take to reach their places
  float edge_zone = 120.f;     // canvas units from a viewport edge where a held row scrolls
  float edge_speed = 900.f;    // canvas units per second at the very edge
  float lift_scale = 1.04f;    // the held row's scale (1: no change, for rows as wide as the view)

  // Re-reads the shown rows and places them at once.
  void ContentChanged();
  // The shown rows in their order (during a drag: with the held row at the place it would
  // drop into).
  std::vector<GameObject*> Rows() const;
  GameObject* Held() const { return held_.Get(); }
  bool IsAnimating() const;
  // Where a row's top edge sits now, in units down from the content's top (tests, layout).
  float RowTop(const GameObject* row) const;

  // After a drop that changed the order: the row and its old and new place among the shown rows.
  Signal<GameObject*, int, int>& OnReordered() { return on_reordered_; }
  // A row was picked up / put down (whether or not the order changed).
  Signal<GameObject*>& OnPickedUp() { return on_picked_up_; }
  Signal<GameObject*>& OnDropped() { return on_dropped_; }

  void OnInitializePotentialDrag(input::PointerEventData& e) override;
  void OnBeginDrag(input::PointerEventData& e) override;
  void OnDrag(input::PointerEventData& e) override;
  void OnEndDrag(input::PointerEventData& e) override;
  void OnLongPress(input::PointerEventData& e) override;

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Slot {
    Weak<GameObject> row;
    float height = 0;
    float top = 0;         // where it is drawn now
    float from = 0, to = 0;  // the ease under way
    float t = 1;           // ease progress, 1 when settled
  };
  Slot* SlotOf(const GameObject* row);
  const Slot* SlotOf(const GameObject* row) const;
  // The shown row holding `hit` (nullptr when it is in none).
  GameObject* RowOf(GameObject* hit) const;
  bool OnHandle(GameObject* hit, GameObject* row) const;
  ScrollRect* Scroll() const;
  // Units down from the content's top at a screen point.
  bool DownAt(Vec2 screen, float& down) const;

  // `anchor`: the screen point the row is held by.
  void PickUp(GameObject* row, Vec2 anchor, int pointer);
  void MoveHeld(Vec2 screen);
  void Drop();
  // Sets every row's target from the order and the held row's place; `now` skips the eases.
  void Retarget(bool now);
  void Place(Slot& s) const;
  float ContentHeight() const;
  void FitContent();
  float EdgeScroll(float dt);

  std::vector<Slot> slots_;  // shown rows in their order, the held one included
  Weak<GameObject> held_;
  int held_pointer_ = 0;
  int held_from_ = -1;   // the held row's place when picked up
  int held_place_ = -1;  // where it would drop now
  size_t held_sibling_ = 0;
  Vec3 held_scale_{1, 1, 1};
  float grab_ = 0;       // finger's distance below the held row's top
  Vec2 finger_;
  bool finger_known_ = false;
  bool scrolling_ = false;  // this drag was handed to the scroll view
  Signal<GameObject*, int, int> on_reordered_;
  Signal<GameObject*> on_picked_up_, on_dropped_;
};

}  // namespace engine::widgets
