/*
 * Plays the warning banner as a chain of timed tweens. StartWarning launches Sequence, which shows
 * the window, starts Blink beside it and steps the scale of ContentHolder until FinishWarning
 * hides the window again. The view can be destroyed during a wait, so the coroutines reach it
 * through a weak reference afterwards.
 */
#include "client/board/slot/runner_warning_view.h"

#include <iterator>

#include "client/framework/UI/widgets/text_flow_view.h"
#include "platform/task/waits.h"
#include "platform/tween/curves.h"
#include "platform/tween/stream.h"

void RunnerWarningView::SetScale(engine::Vec3 s) {
  if (ContentHolder) ContentHolder->GetTransform().SetLocalScale(s);
}

void RunnerWarningView::Init() {
  SetScale({0, 0, 0});
  if (WindowHolder) WindowHolder->SetActive(false);
}

void RunnerWarningView::StartWarning() { Sequence().Forget(); }

// Moves the scale in a straight line from its value at the call to the target, and returns after
// the same number of seconds. From height 0.1 to 1.25, half way gives 0.1 + 1.15 * 0.5 = 0.675.
task::Task<> RunnerWarningView::ScaleTo(engine::Vec3 to, float seconds) {
  engine::Weak<RunnerWarningView> self(this);
  const engine::Vec3 from = ContentHolder ? ContentHolder->GetTransform().LocalScale() : engine::Vec3{};
  tween::Tween(seconds, 0, 1, tween::Curve::Linear, this).Subscribe([self, from, to](const float& e) {
    if (auto* v = self.Get()) v->SetScale(from + (to - from) * e);
  });
  co_await task::Delay(seconds, this);
}

// Opening takes 0.05 + 0.15 + 0.05 s and the hold 1.75 s, so closing begins at about 2 s, after
// the last fade of Blink has ended at about 1.5 s.
task::Task<> RunnerWarningView::Sequence() {
  engine::Weak<RunnerWarningView> self(this);
  SetScale({0, 0, 0});
  if (WindowHolder) WindowHolder->SetActive(true);
  Blink().Forget();
  // The line first: as wide as it is opened, a tenth as tall.
  tween::Tween(0.05f, 0, 1, tween::Curve::Linear, this).Subscribe([self](const float& e) {
    if (auto* v = self.Get()) v->SetScale({e, 0.1f * e, 0});
  });
  co_await task::Delay(0.05, this);
  if (!self.Alive()) co_return;
  // The height overshoots to 1.25 here, and the next step settles it at 1.
  co_await self->ScaleTo({1, 1.25f, 0}, 0.15f);
  if (!self.Alive()) co_return;
  co_await self->ScaleTo({1, 1, 1}, 0.05f);
  if (!self.Alive()) co_return;
  co_await task::Delay(1.75, self.Get());
  if (auto* v = self.Get()) co_await v->FinishWarning();
}

task::Task<> RunnerWarningView::FinishWarning() {
  engine::Weak<RunnerWarningView> self(this);
  co_await ScaleTo({1.5f, 0, 0}, 0.2f);
  if (auto* v = self.Get()) {
    v->SetScale({0, 0, 0});
    if (v->WindowHolder) v->WindowHolder->SetActive(false);
  }
}

task::Task<> RunnerWarningView::Blink() {
  engine::Weak<RunnerWarningView> self(this);
  // Each row holds the start and end alpha of one 0.3 s fade.
  static constexpr float kSteps[][2] = {{0, 0.5f}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0}, {0, 0.5f}};
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    RunnerWarningView* v = self.Get();
    if (!v) co_return;
    engine::Weak<engine::ui::Image> border = v->boarder;
    tween::Tween(0.3f, kSteps[i][0], kSteps[i][1], tween::Curve::Linear, v).Subscribe([border](const float& a) {
      if (auto* b = border.Get()) b->SetAlpha(a);
    });
    // The first four steps are waited out; the last runs on its own and ends at 0.5.
    if (i + 1 < std::size(kSteps)) co_await task::Delay(0.3, v);
  }
}
