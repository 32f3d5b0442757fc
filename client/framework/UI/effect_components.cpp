/*
 * Runs visual effects that follow three patterns. Counters and timers keep their state in reactive
 * properties: a change is watched or stepped per frame and turned into angles, fill amounts and
 * text. Press, dissolve and scale effects start tweens that write to a transform or material, and
 * those that can interrupt each other share one disposable. Glitches, pose jumps and the timed
 * release of particle effects are coroutines tied to a LifetimeScope, which is restarted when they
 * begin and ended on disable. Material effects must have their material set up before anything
 * drives it.
 */
#include "client/framework/UI/effect_components.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "client/framework/UI/match_clock.h"
#include "client/framework/UI/number_text.h"
#include "client/framework/UI/pointer_trigger.h"
#include "client/framework/assets/object_pool.h"
#include "client/data/debugb.h"
#include "platform/engine/anim/particle_effect.h"
#include "platform/rx/timers.h"
#include "platform/rx/watch.h"
#include "platform/task/tasks.h"
#include "platform/tween/stream.h"

using engine::Weak;

// ---- FillMoonComponent ----

void FillMoonComponent::Start() {
  // The chain runs from Count through SetCount and OnAnimation, which tweens Fill, and from Fill
  // to UpdateMoon, which poses the objects. Setting Count is therefore enough to start the whole
  // animation.
  Weak<FillMoonComponent> self(this);
  rx::Watch(this, [self] { return self->Fill.Value(); }).Subscribe([self](const float& f) { self->UpdateMoon(f); });
  rx::Watch(this, [self] { return self->Count.Value(); }).Subscribe([self](const int& c) { self->SetCount(c, false); });
}

void FillMoonComponent::Set(int count, int max) {
  if (max <= 0) return;
  // Set before Count, so that the animation started by the new count divides by the new maximum.
  // Rejecting max <= 0 above keeps the previous maximum.
  countMax = max;
  Count.SetValue(count);
}

void FillMoonComponent::RunnerSet(int count) {
  // The count is a third of the maximum, which makes the target angle 60 degrees: for 4, 4 / 12 *
  // 180 = 60. That lies beyond the 45 at which UpdateMoon stops when runnerOnly is set. A count of
  // 0 gives a maximum of 0, which OnAnimation handles.
  countMax = count * 3;
  Count.SetValue(count);
  runnerOnly = true;
}

void FillMoonComponent::SetCount(int count, bool showZero) {
  if (auto* t = Text.Get()) {
    t->Owner()->SetActive(showZero || count > 0);
    t->SetText(NumberText00(count));
  }
  // prevCount is passed in as the starting point and changes only when OnAnimation returns; the
  // weak handle is tested because the component may be gone by then.
  [](Weak<FillMoonComponent> self, int prev, int next) -> task::Task<> {
    const int result = co_await self->OnAnimation(prev, next);
    if (auto* s = self.Get()) s->prevCount = result;
  }(Weak<FillMoonComponent>(this), prevCount, count)
                                                 .Forget();
}

task::Task<int> FillMoonComponent::OnAnimation(int prev, int next) {
  // The previous animation is stopped in both its parts, the wait through the token and the tween
  // through dispose, so that two tweens do not write Fill at once.
  s_cts.Cancel();
  s_cts = task::CancellationTokenSource();
  dispose.Dispose();
  // Avoids dividing by zero in the tween below; the moon goes back to empty and the recorded count
  // to 0.
  if (countMax == 0) {
    Fill.SetValue(0);
    co_return 0;
  }
  Weak<FillMoonComponent> self(this);
  const int max = countMax;
  dispose = tween::TweenRangeThenCurve(1, 0, 1, tween::Curve::OutBack, Owner())
                .Subscribe([self, prev, next, max](const float& v) { self->Fill.SetValue((prev + (next - prev) * v) / max * 180.f); });
  try {
    co_await task::Delay(1, self, s_cts.Token());
  } catch (const task::OperationCanceled&) {
    // Cancellation falls through to the return, so an interrupted animation still reports its
    // target count.
    Debugb::Log("[exp] OperationCanceledException FillMoonComponent");
  }
  co_return next;
}

void FillMoonComponent::UpdateMoon(float fill) {
  // Once the runner limit has been reached, later Fill values are ignored and the pose stays at 45
  // degrees, even while the tween goes on.
  if (animCancel) return;
  if (fill >= 45 && runnerOnly) {
    animCancel = true;
    fill = 45;
  }
  // The two halves take turns. At 60 degrees DarkMoon is turned by 60 while FillMoon waits at 90
  // and HalfFillMoon is hidden. At 120 DarkMoon is parked at -90, HalfFillMoon is shown and
  // FillMoon is turned by 120. At 180 FillObject is switched off.
  const float a = fill > 0 ? fill : 0;
  if (auto* o = FillObject.Get()) o->SetActive(a < 180);
  if (auto* o = HalfFillMoon.Get()) o->SetActive(a >= 90);
  if (auto* o = DarkMoon.Get()) o->GetTransform().SetLocalEuler(a >= 90 ? engine::Vec3{0, -90, 0} : engine::Vec3{0, fill, 0});
  if (auto* o = FillMoon.Get()) o->GetTransform().SetLocalEuler({0, std::min(std::max(a, 90.f), 180.f), 0});
}

// ---- CircleTimer ----

void CircleTimer::StartTimer(int64_t maxMs) {
  isDone.SetValue(false);
  dispose.Dispose();
  // Times are kept in ticks of 10,000 per millisecond, so the default tickDigit of 10,000,000 is
  // one second.
  TimerLimit = maxMs * 10'000;
  // Counting starts from now; without this the first Step would add the time since an older tick.
  prevTick = MatchClock::Now();
  if (TimerLimit <= 0) {  // nothing to count: done, and shown full, at once
    TimerLimit = 0;
    SetTime(0, 0, "0");
    EndTimer();
    return;
  }
  Weak<CircleTimer> self(this);
  dispose = rx::EveryUpdate(this).Subscribe([self](const int64_t&) { self->Step(); });
}

void CircleTimer::Step() {
  const int64_t now = MatchClock::Now();
  // Adds the time since the last step and caps it at the limit, so a long frame cannot push the
  // ring past its end. With a 5 s limit and 2 s counted, reverse leaves 3 s: the number is 3 and
  // the fill 0.6. The division drops fractions, so 2.5 s gives 2.
  TimerCount.SetValue(std::min(TimerCount.Value() + (now - prevTick), TimerLimit));
  const int64_t cur = reverse ? TimerLimit - TimerCount.Value() : TimerCount.Value();
  SetTime(cur, TimerLimit, NumberText00(static_cast<int>(cur / tickDigit)));
  // Comes after SetTime so that the final value is drawn before isDone changes and the updates
  // stop.
  if (TimerCount.Value() >= TimerLimit) EndTimer();
  prevTick = now;
}

void CircleTimer::SetTime(int64_t curTime, int64_t maxTime, const std::string& txt) {
  // Written before the circle is checked, so a timer without a ring still shows its number.
  if (auto* t = TxT_Timer.Get()) t->SetText(txt);
  auto* circle = Circle.Get();
  if (!circle) return;
  // The division is done in double because tick counts soon exceed what a float holds exactly, and
  // a limit of 0 yields a full ring instead of 0 / 0.
  circle->SetFillAmount(maxTime > 0 ? static_cast<float>(static_cast<double>(curTime) / static_cast<double>(maxTime)) : 1.f);
  if (auto* h = Head.Get()) h->GetTransform().SetLocalEuler({0, 0, 360.f * circle->FillAmount()});
}

void CircleTimer::EndTimer() {
  isDone.SetValue(true);
  dispose.Dispose();
  dispose = rx::Disposable();
}

rx::Observable<bool> CircleTimer::IsDoneObserver() {
  Weak<CircleTimer> self(this);
  return rx::Watch(this, [self] { return self->isDone.Value(); });
}

// ---- ShakeAnimation ----

void ShakeAnimation::Start() {
  isAnim = false;
  // Handlers are attached only when touch play is on and the object has an Image. They are either
  // a press and release pair or a single click, so the two styles do not run together.
  if (!isTouchPlay || !Owner()->GetComponent<engine::ui::Image>()) return;
  if (isSeperateAction) {
    OnDown(Owner(), this, [this] { PlayTouchOn(); });
    OnUp(Owner(), this, [this] { PlayTouchOff(); });
  } else {
    OnClick(Owner(), this, [this] { PlayAnimation(); });
  }
}

void ShakeAnimation::PlayTouchOn() {
  // Press and release share this disposable, so whichever comes last replaces the other's tween
  // and the scale has one writer.
  dispose.Dispose();
  Weak<ShakeAnimation> self(this);
  dispose = tween::Tween(0.15f, 1, 0.935f, tween::Curve::InCubic, Owner()).Subscribe([self](const float& v) { self->SetUniformScale(v); });
}

void ShakeAnimation::PlayTouchOff() {
  dispose.Dispose();
  Weak<ShakeAnimation> self(this);
  // Starts at 0.935, the scale at which a finished press ends.
  dispose = tween::Tween(0.2f, 0.935f, 1, tween::Curve::OutBounce, Owner()).Subscribe([self](const float& v) { self->SetUniformScale(v); });
}

void ShakeAnimation::PlayAnimation() {
  // Calls made during the 0.2 s of the animation are dropped, so rotations do not overlap.
  if (isAnim) return;
  isAnim = true;
  [](Weak<ShakeAnimation> self) -> task::Task<> {
    // Only z is replaced; x and y are read again for each value and so keep changes made
    // elsewhere.
    auto rotate = [self](const float& z) {
      engine::Vec3 e = self->GetTransform().LocalEuler();
      self->GetTransform().SetLocalEuler({e.x, e.y, z});
    };
    tween::TweenRangeThenCurve(0.1f, 0.75f, 1, tween::Curve::OutBounce, self).Subscribe([self](const float& v) {
      self->SetUniformScale(v);
    });
    // Tilts to 2 degrees while the scale bounces from 0.75 to 1, then the second step brings the
    // tilt back to 0.
    tween::TweenRangeThenCurve(0.1f, 0, 2, tween::Curve::OutBounce, self).Subscribe(rotate);
    co_await task::Delay(0.1, self);
    tween::Tween(0.1f, 2, 0, tween::Curve::Linear, self).Subscribe(rotate);
    co_await task::Delay(0.1, self);
    self->isAnim = false;
  }(Weak<ShakeAnimation>(this))
                                 .Forget();
}

// ---- EffectDissolve ----

void EffectDissolve::SetDissolve(bool isShow) {
  if (isShow) {
    // Works on a clone, so progress is written to the copy and not to DissolveMaterial. The image
    // and the whole applyList share this one material, which lets UpdateDissolve drive them
    // together.
    m_Material = DissolveMaterial ? DissolveMaterial->Clone() : engine::ui::Material::Create("Dissolve");
    m_Material->SetFloat("_Progress", 0.9f);
  } else {
    // Clearing the pointer takes the material off the graphics below and turns UpdateDissolve into
    // a no-op.
    m_Material = nullptr;
  }
  if (auto* g = Image.Get()) g->SetMaterial(m_Material);
  for (auto& w : applyList)
    if (auto* g = w.Get()) g->SetMaterial(m_Material);
}

void EffectDissolve::UpdateDissolve(float from, float to, float ease) {
  if (m_Material) m_Material->SetFloat("_Progress", from + (to - from) * ease);
}

// Needs SetDissolve(true) first, otherwise it only waits. Progress falls from 0.9 to 0, so halfway
// it is 0.9 - 0.9 * 0.5 = 0.45. The task finishes after timer seconds, which lets a caller await
// the effect.
task::Task<> EffectDissolve::PlayDissolve(float timer) {
  Weak<EffectDissolve> self(this);
  tween::Tween(timer, 0, 1, tween::Curve::Linear, Owner()).Subscribe([self](const float& v) { self->UpdateDissolve(0.9f, 0, v); });
  co_await task::Delay(timer, self);
}

// Returns at once and sets absolute scales starting from 1, whatever the current scale is: with a
// multiplier of 1.2 the halfway value is 1.1.
void EffectDissolve::PlayScale(float timer, float scaleMultiply) {
  Weak<EffectDissolve> self(this);
  tween::Tween(timer, 1, scaleMultiply, tween::Curve::Linear, Owner()).Subscribe([self](const float& v) {
    self->GetTransform().SetLocalScale({v, v, v});
  });
}

// ---- AlphaMeshComponent ----

void AlphaMeshComponent::Awake() {
  // Marks the starting alpha as already applied, so Update writes to the materials only after
  // alpha changes.
  prevAlpha = alpha;
  listMaterial.clear();
  for (engine::ui::Graphic* g : Owner()->GetComponentsInChildren<engine::ui::Graphic>(true)) {
    // Gives a bare graphic a material of its own, so the list holds no null and the loops can
    // dereference its entries.
    if (!g->GetMaterial()) g->SetMaterial(engine::ui::Material::Create());
    listMaterial.push_back(g->GetMaterial());
  }
  for (auto& m : listMaterial) SwitchBlend(*m, "Transparent");
}

void AlphaMeshComponent::OnUpdateAlpha(float value) {
  if (value <= 0) alpha = 0;
  if (value >= 1) alpha = 1;
  // Update calls this every frame; the comparison spares the materials a write while the value
  // stays the same.
  if (prevAlpha != value) {
    prevAlpha = value;
    SetAlphaChildren(value);
  }
}

void AlphaMeshComponent::SetAlphaChildren(float a) {
  for (auto& m : listMaterial) {
    engine::Color c = m->GetColor();
    c.a = a;
    m->SetColor(c);
  }
}

// Each mode writes the full set of values and switches every keyword on or off, so nothing of the
// previous mode remains. A name missing from the table leaves the material unchanged.
void AlphaMeshComponent::SwitchBlend(engine::ui::Material& m, const std::string& blendMode) {
  struct Mode {
    const char* name;
    int src, dst, zwrite;
    bool test, blend, premultiply;
    int queue;
  };
  static constexpr Mode kModes[] = {{"Opaque", 1, 0, 1, false, false, false, -1},
                                    {"Cutout", 1, 0, 1, true, false, false, 2450},
                                    {"Fade", 5, 10, 0, false, true, false, 3000},
                                    {"Transparent", 1, 10, 0, false, false, true, 3000}};
  for (const Mode& mode : kModes) {
    if (blendMode != mode.name) continue;
    m.SetInt("_SrcBlend", mode.src);
    m.SetInt("_DstBlend", mode.dst);
    m.SetInt("_ZWrite", mode.zwrite);
    auto keyword = [&m](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
    keyword("_ALPHATEST_ON", mode.test);
    keyword("_ALPHABLEND_ON", mode.blend);
    keyword("_ALPHAPREMULTIPLY_ON", mode.premultiply);
    m.SetRenderQueue(mode.queue);
    return;
  }
}

// ---- GlitchControl ----

void GlitchControl::Awake() {
  if (auto* g = Owner()->GetComponent<engine::ui::Graphic>()) {
    // The glitch changes material values at run time, so an existing material is cloned and the
    // graphic is given the copy.
    hologramMaterial = g->GetMaterial() ? g->GetMaterial()->Clone() : engine::ui::Material::Create("Hologram");
    g->SetMaterial(hologramMaterial);
  }
}

void GlitchControl::Start() {
  routines_.Restart(this);
  [](engine::Lifetime run, Weak<GlitchControl> self) -> task::Task<> {
    std::mt19937 rng(std::random_device{}());
    auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // The loop has no exit of its own; it relies on its waits being tied to run, which OnDisable
    // ends.
    for (;;) {
      // A local handle, so the values are restored on the material they were read from even if
      // hologramMaterial is replaced during the wait.
      engine::ui::MaterialPtr m = self->hologramMaterial;
      // Rolled about every 0.1 s: with a chance of 0.1 that is roughly one glitch per second.
      if (m && uniform(0, 1) <= self->glitchChance) {
        const float glow = m->GetFloat("_GlowIntensity");
        m->SetFloat("_GlitchIntensity", uniform(0.07f, 0.1f));
        // Dims the glow to between 14% and 44% of the value just read: a glow of 2 times 0.25
        // gives 0.5. The saved value is put back after the short wait.
        m->SetFloat("_GlowIntensity", glow * uniform(0.14f, 0.44f));
        co_await task::Delay(uniform(0.05f, 0.1f), run);
        m->SetFloat("_GlitchIntensity", 0);
        m->SetFloat("_GlowIntensity", glow);
      }
      co_await task::Delay(glitchLoopWait, run);
    }
  }(routines_, Weak<GlitchControl>(this)).Forget();
}

// ---- PointMoveComponent ----

void PointMoveComponent::OnEnable() {
  curIndex = 0;
  repeat = true;
  routines_.Restart(this);
  [](engine::Lifetime run, Weak<PointMoveComponent> self) -> task::Task<> {
    int i = 0;
    while (self->repeat) {
      co_await task::Delay(self->waitTime, run);
      PointMoveComponent* c = self.Get();
      // Tested after each wait because the list is public and may change meanwhile; an empty one
      // would also make the modulo below divide by zero.
      if (c->movePoints.empty()) co_return;
      if (engine::GameObject* p = c->movePoints[static_cast<size_t>(c->curIndex)].Get()) {
        engine::Transform& own = c->GetTransform();
        const engine::Transform& pt = p->GetTransform();
        own.SetLocalPosition(pt.LocalPosition());
        const float parentZ = c->Owner()->Parent() ? c->Owner()->Parent()->GetTransform().WorldRotationZ() : 0.f;
        const engine::Vec3 e = pt.LocalEuler();
        // Subtracting the parent's rotation makes the object's world z match the point's: a point
        // at 90 under a parent at 30 gives a local 60.
        own.SetLocalEuler({e.x, e.y, pt.WorldRotationZ() - parentZ});
        own.SetLocalScale(pt.LocalScale());
      }
      // Advances even when the point no longer exists, so a missing one costs a single wait. With
      // three points the index goes 0, 1, 2, 0.
      ++i;
      c->curIndex = i % static_cast<int>(c->movePoints.size());
    }
  }(routines_, Weak<PointMoveComponent>(this)).Forget();
}

// ---- AutoDestroyPS ----

void AutoDestroyPS::OnEnable() {
  routines_.Restart(this);
  [](engine::Lifetime run, Weak<AutoDestroyPS> self) -> task::Task<> {
    auto* ps = self->Owner()->GetComponent<engine::anim::ParticleEffect>();
    // A particle born at the very end of the emission still lives its full lifetime, so both are
    // added: 2 s of emission and 1.5 s of life give 3.5 s. Without a particle effect the wait is
    // 0.
    self->timeLeft = ps ? ps->StartLifetime() + ps->Duration() : 0.f;
    co_await task::Delay(self->timeLeft, run);
    AutoDestroyPS* c = self.Get();
    // The match scene's pool may be gone (scene switch, no match): then the effect only hides.
    if (ObjectPool* pool = ObjectPool::instance.Get(); pool && !pool->IsDestroying())
      pool->PushPrefabToPool(c->Owner());
    else
      c->Owner()->SetActive(false);
  }(routines_, Weak<AutoDestroyPS>(this)).Forget();
}
