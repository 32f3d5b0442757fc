/*
 * Animates UI elements with detached coroutines: a coroutine starts tweens whose callbacks write
 * position, scale or alpha, then waits before it starts the next step. The repeating ones test a
 * flag on their component between steps, and the teardown hooks clear it. Where a wait has to end
 * early or an animation can be started again, the wait also carries a cancellation token or the
 * current run of a LifetimeScope, so that an older loop does not go on beside a new one. The
 * coroutines reach their component through a Weak handle passed as a parameter.
 */
#include "client/framework/UI/ease_components.h"

#include <chrono>
#include <random>

#include "client/data/debugb.h"
#include "platform/task/tasks.h"
#include "platform/tween/stream.h"

using engine::Vec3;
using engine::Weak;

namespace {
void LogCanceled(const char* where) { Debugb::Log("[exp] OperationCanceledException ", where); }

// The cast keeps the low 32 bits of the clock count, the part that changes fastest, so seeds taken
// at different moments tend to differ.
uint32_t ClockSeed() {
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

// ---- EaseBaseComponent ----

void EaseBaseComponent::Play() {
  // The old source is cancelled while it still exists; emplace then destroys it and builds the one
  // that new tokens come from.
  if (s_cts) s_cts->Cancel();
  s_cts.emplace();
  task::NextFrame(this).Forget();
}

// Leaves s_cts empty, so a second Stop does nothing and users of the source must test it first, as
// EaseLoadingComponent::Play does. OnDestroy calls this virtually and so reaches a derived Stop.
void EaseBaseComponent::Stop() {
  if (s_cts) s_cts->Cancel();
  s_cts.reset();
}

// Interpolates x and y in world space and keeps from.z; to.z is ignored. With x going from 10 to
// 30, an ease of 0.25 gives 10 + 20 * 0.25 = 15. Ease is not clamped here, so a value above 1 goes
// past the end point.
void EaseBaseComponent::SetMove(Vec3 from, Vec3 to, float ease) {
  if (auto* e = element.Get())
    e->GetTransform().SetWorldPosition({from.x + (to.x - from.x) * ease, from.y + (to.y - from.y) * ease, from.z});
}

void EaseBaseComponent::SetPosition(float x, float y, float z) {
  if (auto* e = element.Get()) e->GetTransform().SetWorldPosition({x, y, z});
}

void EaseBaseComponent::SetScale(float s) {
  if (auto* e = element.Get()) e->GetTransform().SetLocalScale({s, s, s});
}

void EaseBaseComponent::SetAlpha(float a) {
  if (auto* e = element.Get()) e->SetAlpha(a);
}

// ---- EaseLoadingComponent ----

void EaseLoadingComponent::Awake() {
  // An element assigned beforehand is kept; the owner's own Image is only the fallback.
  if (!element) element = Owner()->GetComponent<engine::ui::Image>();
  Play();
}

void EaseLoadingComponent::Play() {
  // Awake and OnEnable both call Play. The flag lets the first call through, and Stop clears it so
  // that the next enable can start again.
  if (isPlay) return;
  isPlay = true;
  EaseBaseComponent::Play();
  // The lambda captures nothing because its closure dies at the end of this statement, while
  // parameters are copied into the coroutine frame and outlive the waits.
  [](Weak<EaseLoadingComponent> self) -> task::Task<> {
    co_await task::NextFrame(self);
    EaseLoadingComponent* c = self.Get();
    // A Stop during the one-frame wait clears isPlay, and the sweep then does not begin.
    if (!c->isPlay || !c->element) co_return;
    const Vec3 p = c->element->GetTransform().LocalPosition();
    const float w = engine::ui::Canvas::kReferenceWidth;
    // The sweep goes from one reference width left of local zero to one width right of it, with y
    // and z as they were at the start. For a width of 1000, progress 0.5 gives x = -1000 + 2000 *
    // 0.5 = 0.
    const Vec3 from{-w, p.y, p.z}, to{w, p.y, p.z};
    const float sweep = 2;
    c->loop = true;
    if (!c->s_cts) c->s_cts.emplace();
    // Taken once for the whole loop, which therefore obeys the source in place now and not one
    // that a later Play creates.
    const task::CancellationToken token = c->s_cts->Token();
    try {
      while (self->loop) {
        co_await task::Delay(sweep, self, token);
        tween::TweenRangeThenCurve(sweep, 0, 1, tween::Curve::InOutQuad, self)
            .Subscribe([self, from, to](const float& v) { self->SetMove(from, to, v); });
        co_await task::Delay(sweep, self, token);
      }
    } catch (const task::OperationCanceled&) {
      LogCanceled("EaseLoadingComponent");
    }
  }(Weak<EaseLoadingComponent>(this))
                                        .Forget();
}

void EaseLoadingComponent::Stop() {
  EaseBaseComponent::Stop();
  isPlay = false;
  loop = false;
}

// Works in local space to match the LocalPosition that Play reads; world coordinates would
// displace the streak under a parent that is not at the origin.
void EaseLoadingComponent::SetMove(Vec3 from, Vec3 to, float ease) {
  if (auto* e = element.Get())
    e->GetTransform().SetLocalPosition({from.x + (to.x - from.x) * ease, from.y + (to.y - from.y) * ease, from.z});
}

// ---- EaseBlinkComponent ----

void EaseBlinkComponent::SetAlpha(float ease) {
  // Maps progress to the opacity range: with the defaults, ease 0.5 gives 0.3 + 0.3 * 0.5 = 0.45.
  if (auto* img = BoxImage.Get()) img->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * ease);
}

void EaseBlinkComponent::Begin() {
  loop = true;
  // Start and OnEnable both lead here, so a second call is normal. Only the cancelled token ends
  // the earlier loop, since the loop flag it tests is true again.
  s_cts.Cancel();
  s_cts = task::CancellationTokenSource();
  // This is progress 0, not opacity 0: the image starts at fromAlpha.
  SetAlpha(0);
  [](Weak<EaseBlinkComponent> self, task::CancellationToken token) -> task::Task<> {
    try {
      while (self->loop) {
        // The copy gives the tween and its wait the same length even if SetTimer is called in
        // between; a new value takes effect from the next half of the pulse.
        const float t = self->timer;
        tween::TweenRangeThenCurve(t, 0, 1, tween::Curve::InOutQuad, self).Subscribe([self](const float& v) { self->SetAlpha(v); });
        co_await task::Delay(t, self, token);
        const float t2 = self->timer;
        tween::TweenRangeThenCurve(t2, 1, 0, tween::Curve::InOutQuad, self).Subscribe([self](const float& v) { self->SetAlpha(v); });
        co_await task::Delay(t2, self, token);
      }
    } catch (const task::OperationCanceled&) {
      LogCanceled("EaseBlinkComponent");
    }
  }(Weak<EaseBlinkComponent>(this), s_cts.Token())
                                       .Forget();
}

void EaseBlinkComponent::OnDisable() {
  loop = false;
  s_cts.Cancel();
}

// ---- EaseEyeComponent ----

void EaseEyeComponent::EyeOpen(bool show) {
  if (auto* eye = EyeObject.Get(); eye && !eye->IsDestroying()) eye->SetActive(show);
}

void EaseEyeComponent::Start() {
  EyeOpen(Reverse);
  [](Weak<EaseEyeComponent> self) -> task::Task<> {
    std::mt19937 rng(seedForTests ? *seedForTests : ClockSeed());
    // Width of the random part in milliseconds: delays of 3 and 4 s give 1000, so k is 1 to 999
    // and the wait lasts 3.001 to 3.999 s. A ToDelay below FromDelay counts as no random part.
    int range = static_cast<int>((self->ToDelay - self->FromDelay) * 1000.f);
    if (range < 0) range = 0;
    self->loop = true;
    // With Reverse false the object is hidden during the long wait and shown for the blink;
    // Reverse swaps the two.
    auto open = [&](bool reverse) { self->EyeOpen(reverse ? self->Reverse : !self->Reverse); };
    while (self->loop) {
      open(true);
      // The distribution requires a lower bound no greater than its upper one, so ranges 0 and 1
      // are handled without it.
      int k = range >= 2 ? std::uniform_int_distribution<int>(1, range - 1)(rng) : (range == 1 ? 1 : 0);
      co_await task::Delay(self->FromDelay + k / 1000.0, self);
      const int r = std::uniform_int_distribution<int>(0, 99)(rng);
      // Values 0 to 39 give a single blink of 0.15 s, a 40% chance; the other 60% blink twice for
      // 0.1 s with 0.05 s between.
      if (r <= 39) {
        open(false);
        co_await task::Delay(0.15, self);
      } else {
        open(false);
        co_await task::Delay(0.1, self);
        open(true);
        co_await task::Delay(0.05, self);
        open(false);
        co_await task::Delay(0.1, self);
      }
    }
  }(Weak<EaseEyeComponent>(this))
                                    .Forget();
}

// ---- EaseFloatingComponent ----

void EaseFloatingComponent::Awake() {
  // Has to be read before PlayAnim sets the scale to zero, because this is the size the pop-up
  // grows back to.
  if (auto* t = tf_target.Get()) originPos = t->GetTransform().LocalScale();
}

void EaseFloatingComponent::PlayAnim() {
  routines_.Restart(this);
  [](engine::Lifetime run, Weak<EaseFloatingComponent> self) -> task::Task<> {
    EaseFloatingComponent* c = self.Get();
    // The tweens belong to the owner object and not to the run, so restarting the scope does not
    // cover them; left alone, those of an earlier call would write to the same target.
    for (auto& d : c->disposeList) d.Dispose();
    c->disposeList.clear();
    Weak<engine::GameObject> target = c->tf_target;
    Weak<engine::ui::CanvasGroup> fade = c->group;
    if (auto* g = fade.Get()) g->SetAlpha(1);
    if (auto* t = target.Get()) {
      t->GetTransform().SetLocalPosition({0, 0, 0});
      t->GetTransform().SetLocalScale({0, 0, 0});
    }
    const engine::Lifetime owner(c->Owner());
    // The move lasts three times as long as the growth: with appearTimer 0.2 the target has its
    // full size after 0.2 s and is still gliding until 0.6 s.
    c->disposeList.push_back(tween::Stream(c->appearTimer * 3, owner)
                                 .Select(tween::CurveThenRange(Vec3{}, c->destPos, tween::Curve::OutCubic))
                                 .Subscribe([target](const Vec3& p) {
                                   if (auto* t = target.Get()) t->GetTransform().SetLocalPosition(p);
                                 }));
    c->disposeList.push_back(tween::Stream(c->appearTimer, owner)
                                 .Select(tween::CurveThenRange(Vec3{}, c->originPos, tween::Curve::OutCubic))
                                 .Subscribe([target](const Vec3& s) {
                                   if (auto* t = target.Get()) t->GetTransform().SetLocalScale(s);
                                 }));
    if (auto* t = target.Get()) t->SetActive(true);
    const float appear = c->appearTimer, wait = c->waitTimer, disappear = c->disappearTimer;
    co_await task::Delay(appear, run);
    co_await task::Delay(wait, run);
    // The component may have gone during the waits, so the pointer is fetched again before use.
    // The target and the group have weak handles of their own.
    if (!(c = self.Get())) co_return;
    c->disposeList.push_back(tween::Tween(disappear, 1, 0, tween::Curve::Linear, owner).Subscribe([fade](const float& a) {
      if (auto* g = fade.Get()) g->SetAlpha(a);
    }));
    co_await task::Delay(disappear, run);
    if (auto* t = target.Get()) t->SetActive(false);
  }(routines_, Weak<EaseFloatingComponent>(this)).Forget();
}

// ---- EaseRepeatMoveComponent ----

void EaseRepeatMoveComponent::OnEnable() {
  routines_.EnsureOpen(this);
  [](engine::Lifetime run, Weak<EaseRepeatMoveComponent> self) -> task::Task<> {
    EaseRepeatMoveComponent* c = self.Get();
    c->isLoop = true;
    c->GetTransform().SetLocalPosition(c->originPos);
    // One cycle is two legs, so each takes half of repeatTimer: 0.333 gives about 0.167 s.
    const float h = c->repeatTimer * 0.5f;
    const Vec3 d{c->moveDir.x, c->moveDir.y, 0};
    auto move = [self](const Vec3& p) { self->GetTransform().SetLocalPosition(p); };
    while (self->isLoop) {
      const engine::Lifetime owner(self->Owner());
      tween::Stream(h, owner).Select(tween::CurveThenRange(d * -1.f, d, tween::Curve::Linear)).Subscribe(move);
      co_await task::Delay(h, run);
      tween::Stream(h, owner).Select(tween::CurveThenRange(d, d * -1.f, tween::Curve::Linear)).Subscribe(move);
      co_await task::Delay(h, run);
      co_await task::NextFrame(run);
    }
  }(routines_, Weak<EaseRepeatMoveComponent>(this)).Forget();
}

void EaseRepeatMoveComponent::OnDisable() {
  // Ending the run reaches a wait in progress; isLoop alone would be noticed only at the end of a
  // cycle.
  routines_.End();
  isLoop = false;
}

// ---- EaseSelectComponent ----

void EaseSelectComponent::SetScale(float ease) {
  // With the defaults, ease 0.5 gives 1 + (0.9 - 1) * 0.5 = 0.95.
  const float s = fromScale + (toScale - fromScale) * ease;
  if (auto* b = BoxObject.Get()) b->GetTransform().SetLocalScale({s, s, s});
}

void EaseSelectComponent::Start() {
  loop = true;
  [](Weak<EaseSelectComponent> self) -> task::Task<> {
    auto set = [self](const float& v) { self->SetScale(v); };
    // The flag is read once per two-second pulse, so clearing it lets the current pulse play out
    // instead of breaking it off.
    while (self->loop) {
      tween::TweenRangeThenCurve(1, 0, 1, tween::Curve::InOutQuad, self).Subscribe(set);
      co_await task::Delay(1, self);
      tween::TweenRangeThenCurve(1, 1, 0, tween::Curve::InOutQuad, self).Subscribe(set);
      co_await task::Delay(1, self);
    }
  }(Weak<EaseSelectComponent>(this))
                                       .Forget();
}
