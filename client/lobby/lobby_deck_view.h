#pragma once
// The deck page as a page of the lobby: its upright scroll view (which hands sideways drags
// to the pager) and the touch area behind it. Shown, the page starts from its top with no
// tooltip or banner; left after the carousel chose another character, the user record with
// the new selection is written.
#include <functional>

#include "client/framework/UI/widgets/overlap_scroll_rect.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class LobbyDeckScrollView : public ChildScrollRect {
 public:
  const char* TypeName() const override { return "LobbyDeckScrollView"; }
  // The content's local y: 0 at the top, growing as the page scrolls down.
  float GetPosY() const;
  // Moves the content there, stops its inertia and lets the scroll view take the new place.
  void SetPosY(float y);
};

class LobbyDeckView : public engine::Component {
 public:
  const char* TypeName() const override { return "LobbyDeckView"; }
  engine::Weak<LobbyDeckScrollView> DeckScrollView;
  engine::Weak<engine::GameObject> Background;
  std::function<void()> onShowPage, onHidePage;

  // The content's height from its layout, so the scroll view knows where it ends.
  void FitContent();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};
