#include "client/board/hand/ease_hand_component.h"

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

void EaseHandComponent::InitMove() {
  if (loop) return;
  loop = true;
  prevPosition = {};
  if (BoxObject) BoxObject->GetTransform().SetLocalPosition({});
  s_cts.Cancel();
  s_cts = task::CancellationTokenSource();
  [](engine::Weak<EaseHandComponent> self, task::CancellationToken token) -> task::Task<> {
    try {
      while (self && self->loop) {
        // An ease under way runs to its end even when the loop stops; it lives with the box.
        const engine::Lifetime box = self->BoxObject ? engine::Lifetime(self->BoxObject.Get()) : engine::Lifetime(self);
        auto move = [self](const float& e) {
          if (auto* c = self.Get()) c->SetMove(e);
        };
        // The curve itself, not a clamped range of it: the spring overshoots the far point.
        tween::Stream(1, box).Select([](float p) { return tween::Evaluate(tween::Curve::OutBack, p); }).Subscribe(move);
        co_await task::Delay(1, self, token);
        tween::Stream(1, box).Select([](float p) { return 1 - tween::Evaluate(tween::Curve::InCubic, p); }).Subscribe(move);
        co_await task::Delay(1, self, token);
      }
    } catch (const task::OperationCanceled&) {
      // Disabled: the loop ends quietly.
    }
  }(engine::Weak<EaseHandComponent>(this), s_cts.Token())
                                                         .Forget();
}

void EaseHandComponent::SetMove(float ease) {
  if (BoxObject) BoxObject->GetTransform().SetLocalPosition(prevPosition + toPosition * ease);
}

void EaseHandComponent::OnDisable() {
  loop = false;
  s_cts.Cancel();
}
