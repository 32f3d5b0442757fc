#pragma once
// Dragging a card from the hand onto a lane. Past the engine's drag threshold the card
// follows the pointer and lets raycasts through, so the release finds what lies under it;
// released over a lane it asks to be played there, and anywhere else, or when the play is
// refused, it goes back to its place. A mostly sideways drag inside a scroller scrolls it.
#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/widgets/scroll_rect.h"

class PlayCardView;

// Marks a lane's UI object with its lane index as a place to drop cards on.
class LaneDropTarget : public engine::Component {
 public:
  const char* TypeName() const override { return "LaneDropTarget"; }
  int lineIndex = -1;

  // The lane under `hit`, looking up its parents; -1 for none.
  static int LaneAt(engine::GameObject* hit);
  // The lane whose rect holds the screen point `position` (canvas reference units); -1 for
  // none. A lane's touch boxes are hidden while no card is picked, so a drop is found by
  // place, not by raycast.
  static int LaneAtPoint(engine::Vec2 position);
  // Marks a lane's UI object with the lane's index (a second call only updates the index).
  static void Mark(engine::GameObject* laneUi, int lineIndex);
};

class CardDragTrigger : public engine::Component,
                        public engine::input::BeginDragHandler,
                        public engine::input::DragHandler,
                        public engine::input::EndDragHandler {
 public:
  const char* TypeName() const override { return "CardDragTrigger"; }
  // Plays card `cardId` on `lane`; true when the play was taken.
  std::function<bool(int64_t cardId, int lane)> onDrop;

  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;
  bool IsDragging() const { return dragging_; }

  // The trigger of `touch` (added when missing) moving the card widget `card`.
  static CardDragTrigger* On(engine::GameObject* touch, PlayCardView* card);

 private:
  void GoBack();
  engine::ui::CanvasGroup* Group();

  engine::Weak<PlayCardView> card_;
  engine::Weak<engine::widgets::ScrollRect> scroll_;  // set while a drag is passed to the scroller
  engine::Vec2 home_;
  bool dragging_ = false;
};
