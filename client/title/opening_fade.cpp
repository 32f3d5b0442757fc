/*
 * Runs one fade at a time: Set stores the row's values and puts the image at its starting opacity,
 * then Play starts the ease and a separate wait that ends in the callback. Set has to come before
 * Play, which reads the stored times.
 */
#include "client/title/opening_fade.h"

#include "platform/engine/game_object.h"

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

OpeningFadeInOutComponent* OpeningFadeInOutComponent::Set(engine::Color color, int32_t speedMs, int32_t delayMs, bool isFadeIn,
                                                          std::function<void()> endAction) {
  if (auto* img = FadeInImage.Get()) {
    img->Owner()->SetActive(true);
    img->SetColor(color);
  }
  m_SpeedSec = speedMs / 1000.f;
  m_DelaySec = delayMs / 1000.f;
  m_EndAction = std::move(endAction);
  m_IsFadeIn = isFadeIn;
  // Needs m_IsFadeIn set first: a fade-in starts at opacity 1, a fade-out at 0.
  SetAlpha(0);
  return this;
}

void OpeningFadeInOutComponent::SetAlpha(float ease) {
  auto* img = FadeInImage.Get();
  if (!img) return;
  engine::Color c = img->GetColor();
  c.a = m_IsFadeIn ? 1.f - ease : ease;
  img->SetColor(c);
}

void OpeningFadeInOutComponent::Play() {
  s_cts.Cancel();
  // A cancelled source stays cancelled, so the new wait needs a fresh one.
  s_cts = task::CancellationTokenSource();
  disposable.Dispose();
  engine::Weak<OpeningFadeInOutComponent> self(this);
  disposable = tween::Tween(m_SpeedSec, 0, 1, tween::Curve::InOutQuad, this).Subscribe([self](const float& e) {
    if (auto* f = self.Get()) f->SetAlpha(e);
  });
  Wait(self, m_SpeedSec + m_DelaySec, s_cts.Token()).Forget();
}

task::Task<> OpeningFadeInOutComponent::Wait(engine::Weak<OpeningFadeInOutComponent> self, double seconds,
                                             task::CancellationToken token) {
  try {
    co_await task::Delay(seconds, self, token);
  } catch (const task::OperationCanceled&) {
    // the end action runs also after a cancelled wait
  }
  if (auto* f = self.Get())
    if (auto end = f->m_EndAction) end();
}

void OpeningFadeInOutComponent::OnDestroy() {
  // Cleared before the cancel below, since a cancelled wait would otherwise still call it.
  m_EndAction = nullptr;  // nothing runs for a removed fade
  disposable.Dispose();
  s_cts.Cancel();
}
