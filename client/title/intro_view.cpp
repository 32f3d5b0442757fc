#include "client/title/intro_view.h"

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void IntroView::Init() {
  if (auto* b = StartButton.Get()) b->SetActive(false);
}

void IntroView::SetAlpha(float ease) {
  const float grey = 0.5f + 0.5f * ease;
  if (auto* t = TextTouchToStart.Get()) t->SetColor({grey, grey, grey, 1.f});
}

void IntroView::StartBlink() {
  if (auto* b = StartButton.Get()) b->SetActive(true);
  if (loop) return;  // one pulse at a time
  loop = true;
  SetAlpha(1);
  Pulse(engine::Weak<IntroView>(this), s_cts.Token()).Forget();
}

task::Task<> IntroView::Pulse(engine::Weak<IntroView> self, task::CancellationToken token) {
  auto ease = [&self](float from, float to, tween::Curve curve) {
    IntroView* v = self.Get();
    if (!v) return;
    // The eases run out their second on their own; they end with the view.
    tween::Tween(1.f, from, to, curve, v).Subscribe([self](const float& a) {
      if (IntroView* view = self.Get()) view->SetAlpha(a);
    });
  };
  try {
    for (;;) {
      ease(1, 0, tween::Curve::InOutQuad);
      co_await task::Delay(1.0, self, token);
      ease(0, 1, tween::Curve::OutQuad);
      co_await task::Delay(1.0, self, token);
      IntroView* v = self.Get();
      if (!v || !v->loop) co_return;
    }
  } catch (const task::OperationCanceled&) {
    // the view went: the pulse ends quietly
  }
}

void IntroView::OnDestroy() {
  loop = false;
  s_cts.Cancel();
}
