/*
 * Puts a mask and a tap area over a target and runs a callback when the focus ends. Show places
 * the pieces and stores the callback, then ZoomInFocus starts a tween for the mask's scale and a
 * timer beside it. The tap and the timer both lead to Hide, where isFocus lets only the first of
 * them through.
 */
#include "client/tutorial/views/tutorial_focus_view.h"

#include "client/framework/const_ui.h"
#include "platform/engine/widgets/button.h"
#include "platform/rx/timers.h"
#include "platform/tween/stream.h"

namespace {
void SetShown(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void TutorialFocusView::Start() {
  // Show calls this directly as well as the engine, so the flag keeps the tap from being connected
  // twice.
  if (tapConnected_ || !CloseImage) return;
  auto* tap = CloseImage->Owner()->GetComponent<engine::widgets::Button>();
  if (!tap) tap = CloseImage->Owner()->AddComponent<engine::widgets::Button>();
  tapConnected_ = true;
  engine::Weak<TutorialFocusView> self(this);
  tap->OnClick().Connect([self] {
    if (TutorialFocusView* v = self.Get()) v->Hide();
  });
}

void TutorialFocusView::OnDestroy() {
  zoomTween_.Dispose();
  zoomWait_.Dispose();
}

void TutorialFocusView::Init() {
  SetShown(focusMask.Get(), false);
  SetShown(TouchImage.Get(), false);
  if (CloseImage) SetShown(CloseImage->Owner(), false);
}

void TutorialFocusView::Show(engine::GameObject* target, std::function<void()> action, float tickSec, bool useTouch) {
  if (!target) return;
  Start();  // the tap is live even when the focus is shown in the view's first frame
  Owner()->SetActive(true);
  if (engine::GameObject* mask = focusMask.Get()) {
    Const::MatchOther(mask, target);
    Const::SetPivot(mask, {0.5f, 0.5f});
    mask->SetActive(true);
  }
  if (CloseImage) {
    CloseImage->Owner()->SetActive(true);
    Const::MatchOther(CloseImage->Owner(), target);
  }
  SetShown(TouchImage.Get(), useTouch && tickSec <= 0);
  // The hint is matched to the mask, so this has to follow the mask's own matching and come before
  // ZoomInFocus enlarges the mask.
  if (TouchImage && focusMask) Const::MatchOther(TouchImage.Get(), focusMask.Get());
  isFocus = true;
  m_actionFocus = std::move(action);
  ZoomInFocus(tickSec);
}

void TutorialFocusView::SetMaskScale(float s) {
  if (engine::GameObject* mask = focusMask.Get()) mask->GetTransform().SetLocalScale({s, s, s});
}

void TutorialFocusView::ZoomInFocus(float tickSec) {
  zoomTween_.Dispose();
  zoomWait_.Dispose();
  // Only the sign of tickSec matters. With -1 the mask appears at its final size and waits for the
  // tap, with 0 it zooms and waits, and with 3 it zooms and completes after kZoomSeconds, not
  // after three seconds.
  if (tickSec < 0) {
    SetMaskScale(1);
    return;
  }
  SetMaskScale(kZoomFrom);
  engine::Weak<TutorialFocusView> self(this);
  zoomTween_ = tween::Tween(kZoomSeconds, 0, 1, tween::Curve::InOutQuad, this).Subscribe([self](const float& t) {
    // The scale runs from 10 down to 1; at t = 0.5 it is 10 + (1 - 10) * 0.5 = 5.5.
    if (TutorialFocusView* v = self.Get()) v->SetMaskScale(kZoomFrom + (1 - kZoomFrom) * t);
  });
  zoomWait_ = rx::Timer(kZoomSeconds, this).Subscribe([self, tickSec](const int64_t&) {
    TutorialFocusView* v = self.Get();
    if (v && tickSec > 0) v->Hide();
  });
}

void TutorialFocusView::Hide() {
  if (!isFocus) return;
  // Cleared before the action runs, since the action may call Show for the next step and set it
  // again. The action is copied below for the same reason: Show replaces the stored one while it
  // is running.
  isFocus = false;
  zoomWait_.Dispose();
  if (m_actionFocus) {
    auto action = m_actionFocus;
    action();
  }
}

void TutorialFocusView::Cancel() {
  isFocus = false;
  zoomWait_.Dispose();
  m_actionFocus = nullptr;
}

void TutorialFocusView::HideView() {
  SetShown(focusMask.Get(), false);
  SetShown(TouchImage.Get(), false);
  if (CloseImage) SetShown(CloseImage->Owner(), false);
}
