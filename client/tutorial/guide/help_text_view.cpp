/*
 * Shows a help popup with a name, a description and one of several arrows, placed over a target
 * and optionally bobbing. prevPos is the popup's resting place: the bob is computed from it and
 * ResetMoving returns to it. Show stops the previous bob before it starts a new one, and Close
 * stops it as well.
 */
#include "client/tutorial/guide/help_text_view.h"

#include <algorithm>

#include "client/framework/assets/g_resource_manager.h"
#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void HelpTextView::Init() {
  if (Popup) Popup->SetActive(false);
  SetArrow(StateArrow::None);
  if (Popup) prevPos = Popup->GetTransform().LocalPosition();
  // Init may run again; the close button is connected only the first time.
  if (!initialised_ && CloseButton) {
    initialised_ = true;
    engine::Weak<HelpTextView> self(this);
    CloseButton->OnClick().Connect([self] {
      if (HelpTextView* v = self.Get()) v->Close();
    });
  }
}

// Turns every arrow off before turning one on, so a state outside the list leaves none visible.
void HelpTextView::SetArrow(StateArrow state) {
  for (const auto& a : Arrow)
    if (a) a->Owner()->SetActive(false);
  const int i = static_cast<int>(state);
  if (i >= 0 && i < static_cast<int>(Arrow.size()) && Arrow[static_cast<size_t>(i)])
    Arrow[static_cast<size_t>(i)]->Owner()->SetActive(true);
}

void HelpTextView::Show(const std::string& name, const std::string& description, StateArrow state, bool bobbing,
                        engine::GameObject* parentObject) {
  Owner()->SetActive(true);
  if (Popup) Popup->SetActive(true);
  SetArrow(state);
  if (TextName) TextName->SetText(name);
  if (TextDesc) TextDesc->SetText(description);
  if (parentObject) {
    GResourceManager::SetParent(Owner(), parentObject);
    if (Popup) prevPos = Popup->GetTransform().LocalPosition();
  }
  // Must precede InitMovingY, which takes its token from the fresh source made here.
  ResetMoving();
  if (bobbing) InitMovingY(state).Forget();
}

// Sideways shift that keeps a box of half width w on the screen. With w 200 and a screen of 1000,
// sx 50 gives 150, sx 300 gives 0 because the box already fits, and sx 900 gives -100.
float HelpTextView::CloseShift(float sx, float w, float screenWidth) {
  if (sx <= screenWidth / 2) {
    const float shift = w - sx;
    return shift >= 0 && shift <= w ? shift : 0;
  }
  // The mirror of the left side: left by as much as the box would stand past the right edge, at
  // most w. (Shifting by the room that is left instead threw the box of a card just right of the
  // middle half a box away from its arrow.)
  const float r = screenWidth - sx - w;
  return r >= 0 ? 0 : std::max(r, -w);
}

void HelpTextView::SetPosX(engine::GameObject* target, float screenWidth) {
  if (!target) return;
  const float sx = target->GetTransform().WorldPosition().x;
  const float w = CloseButton ? CloseButton->Owner()->GetTransform().Size().x / 2 - 45 : 0;
  const float shift = CloseShift(sx, w, screenWidth);
  engine::Transform& t = Owner()->GetTransform();
  Owner()->SetParent(target, true);
  // Over the middle of the target, at 0.9 of its height from its bottom edge, whatever its pivot.
  const engine::Vec2 size = target->GetTransform().Size(), pivot = target->GetTransform().Pivot();
  // While the view is a child of the target, the offset is in the target's own space. For a height
  // of 100, a pivot of 0.5 gives y 40 and a pivot of 0 gives y 90.
  t.SetLocalPosition({size.x * (0.5f - pivot.x), size.y * (0.9f - pivot.y), 0});
  if (parent) Owner()->SetParent(parent.Get(), true);
  if (CloseButton) CloseButton->Owner()->GetTransform().SetLocalPosition({shift, 0, 0});
}

void HelpTextView::ShowOver(const std::string& title, const std::string& desc, engine::GameObject* target) {
  // Placed first; the null parent below then keeps Show from moving the view to another one.
  SetPosX(target);
  Show(title, desc, StateArrow::Bottom, false, nullptr);
}

void HelpTextView::ResetMoving() {
  if (Popup) Popup->GetTransform().SetLocalPosition(prevPos);
  for (auto& d : disposables) d.Dispose();
  disposables.clear();
  s_cts.Cancel();
  // A cancelled source stays cancelled, so the next bob needs a new one.
  s_cts = task::CancellationTokenSource();
  loopMoving = false;
}

void HelpTextView::Close() {
  if (Popup) Popup->SetActive(false);
  ResetMoving();
}

void HelpTextView::SetMoving(float t, StateArrow state) {
  if (!Popup) return;
  const float offset = kBobHeight * t;
  // Starts from the resting place and not the current one, so offsets do not add up from frame to
  // frame.
  engine::Vec3 p = prevPos;
  if (state == StateArrow::Top || state == StateArrow::Bottom)
    p.y += offset;
  else if (state == StateArrow::Left || state == StateArrow::Right)
    p.x += offset;
  else
    return;
  Popup->GetTransform().SetLocalPosition(p);
}

task::Task<> HelpTextView::InitMovingY(StateArrow state) {
  loopMoving = true;
  engine::Weak<HelpTextView> self(this);
  // Copied before the first wait, because ResetMoving replaces s_cts. loopMoving alone could not
  // end this run: a later Show may set it to true again, while this token stays cancelled.
  const task::CancellationToken token = s_cts.Token();
  try {
    while (self && self->loopMoving && !token.IsCancellationRequested()) {
      // One round is a move out and a move back, each lasting kBobSeconds.
      for (const auto& [from, to] : {std::pair<float, float>{0, 1}, std::pair<float, float>{1, 0}}) {
        self->disposables.push_back(
            tween::Tween(static_cast<float>(kBobSeconds), from, to, tween::Curve::InOutQuad, self.Get()).Subscribe([self, state](const float& t) {
              if (HelpTextView* v = self.Get()) v->SetMoving(t, state);
            }));
        co_await task::Delay(kBobSeconds, self, token);
        // The view may have been destroyed during the wait, and the loop uses `self` again at
        // once.
        if (!self) co_return;
      }
    }
  } catch (const task::OperationCanceled&) {
  }
}
