/*
 * Reads and sets the deck page's scroll position, passes showing and hiding on to callbacks, and
 * refits the content's height to its layout every frame in LateUpdate.
 */
#include "client/lobby/lobby_deck_view.h"

#include <algorithm>

#include "platform/engine/widgets/layout.h"

float LobbyDeckScrollView::GetPosY() const {
  const engine::GameObject* content = Content();
  return content ? content->GetTransform().AnchoredPosition().y : 0.f;
}

void LobbyDeckScrollView::SetPosY(float y) {
  engine::GameObject* content = Content();
  if (!content) return;
  // Left running, the old inertia would carry the content away from the new position.
  StopMovement();
  engine::Transform& t = content->GetTransform();
  t.SetAnchoredPosition({t.AnchoredPosition().x, y});
}

void LobbyDeckView::OnEnable() {
  if (onShowPage) onShowPage();
}

void LobbyDeckView::OnDisable() {
  if (onHidePage) onHidePage();
}

void LobbyDeckView::FitContent() {
  LobbyDeckScrollView* scroll = DeckScrollView.Get();
  engine::GameObject* content = scroll ? scroll->Content() : nullptr;
  auto* group = content ? content->GetComponent<engine::widgets::VerticalLayoutGroup>() : nullptr;
  if (!group) return;
  const float h = group->OwnSizes(1).preferred;
  engine::Transform& t = content->GetTransform();
  // Differences up to half a unit are ignored: a height of 1200 stays for a preferred 1200.4,
  // which avoids needless resizing.
  if (std::abs(t.SizeDelta().y - h) > 0.5f) t.SetSizeDelta({t.SizeDelta().x, h});
}

void LobbyDeckView::LateUpdate() { FitContent(); }
