#pragma once
// The lobby's pager: the shop, home and deck pages one screen width apart. A menu change slides
// the new page in over the old one, which darkens; a horizontal drag pulls the neighbour over
// the page in view and, on release, either finishes the move (a flick or past half a page) or
// springs back. A drag that begins at the lower side rim is the back gesture instead.
#include <functional>

#include "client/lobby/lobby_page_swipe.h"
#include "client/lobby/lobby_types.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/pointer_handlers.h"
#include "platform/engine/ui/image.h"

class LobbyPagePresenter : public engine::Component,
                           public engine::input::BeginDragHandler,
                           public engine::input::DragHandler,
                           public engine::input::EndDragHandler {
 public:
  const char* TypeName() const override { return "LobbyPagePresenter"; }
  static constexpr float PageWidth = 1080.f;
  static constexpr float ChangeSeconds = 0.25f;
  static constexpr float SwipeEndSeconds = 0.075f;
  static constexpr float ChangeFade = 0.75f;
  static constexpr const char* SlideSound = "lobby_slide";
  engine::Weak<engine::GameObject> page_Shop, page_Home, page_Deck;

  // A swipe finished towards +1 (next page) or -1; the lobby changes its state.
  std::function<void(int)> onSwipe;
  // The first movement of a swipe (the lobby closes the widget wheel).
  std::function<void()> onSwipeStart;
  // The back gesture at the rim was long enough.
  std::function<void()> onAskQuit;

  // The page of `state` on screen at once; the others hidden.
  void Show(LobbyMenuState state);
  // The page of `state` slides in from its side over the page in view.
  void ChangePage(LobbyMenuState state);
  // A slide or the end of a swipe is running; state changes wait for it.
  bool IsBusy() const { return changing_ || ending_; }
  bool IsDragging() const { return swipe_.IsDragging(); }
  // A menu change and a swipe are both under way: other drags wait.
  bool IsLockAnotherAction() const { return changing_ && swipe_.IsDragging(); }
  // Index of the page in view (-1: none).
  int ActivePage() const;

  void OnBeginDrag(engine::input::PointerEventData& e) override;
  void OnDrag(engine::input::PointerEventData& e) override;
  void OnEndDrag(engine::input::PointerEventData& e) override;

 private:
  void Prepare();
  engine::GameObject* Page(int i) const;
  engine::ui::Image* Fade(int i) const;
  void SetX(int i, float x) const;
  float X(int i) const;
  void SetFade(int i, float alpha) const;
  void PlaySlide() const;
  void EndSwipe(bool move);

  LobbyPageSwipe swipe_{PageWidth, PageWidth, 1920.f};
  int cur_ = -1, prior_ = -1, next_ = -1;  // the pages of the swipe under way
  bool changing_ = false, ending_ = false;
  uint64_t changeSerial_ = 0;
  bool prepared_ = false;
};
