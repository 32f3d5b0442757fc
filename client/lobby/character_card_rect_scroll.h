#pragma once
// The scroll view of the deck page's character carousel. Its drag starts at the press and
// turns into a swipe once the finger has moved `DragSensitivity` sideways (`isDrag`); a press
// released before that is a tap (`isTouch`). While the carousel glides to a card or grows it,
// presses move nothing. Its drags stay with the carousel: they never turn the lobby's pages.
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/math.h"
#include "platform/engine/widgets/scroll_rect.h"
#include "platform/rx/reactive_property.h"

class LobbyDeckCharacterView;
class LobbyPagePresenter;

class CharacterCardRectScroll : public engine::widgets::ScrollRect,
                                public engine::input::PointerDownHandler,
                                public engine::input::PointerUpHandler {
 public:
  const char* TypeName() const override { return "CharacterCardRectScroll"; }
  float DragSensitivity = 15.f;
  rx::ReactiveProperty<bool> isDrag{false};
  rx::ReactiveProperty<bool> isTouch{false};

  void Init(LobbyDeckCharacterView* carousel, LobbyPagePresenter* pageView);
  engine::Vec2 GetTouchPos() const { return origin_; }

  void OnPointerDown(engine::input::PointerEventData& e) override;
  void OnPointerUp(engine::input::PointerEventData& e) override;
  // The press starts the scroll's drag and the release ends it (OnPointerDown/Up), so the
  // scroll's own begin and end do nothing: the drag would start twice, and a begun drag would
  // reach the lobby's page turner.
  void OnBeginDrag(engine::input::PointerEventData&) override {}
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData&) override {}

 private:
  bool Busy() const;
  engine::Weak<LobbyDeckCharacterView> carousel_;
  engine::Weak<LobbyPagePresenter> pager_;
  engine::Vec2 origin_;
  float moveDistance_ = 0;
  bool began_ = false;  // the scroll's own drag was started by the press
};
