/*
 * Runs the endless idle motion of the board covers as coroutines. Show(true) starts a cover's
 * loops through InitObject; each loop starts a tween with Ease, waits in Delay while it runs, and
 * repeats as long as `loop` holds. Hiding clears `loop` and calls Reset, which drops the running
 * tweens. The loops of one cover share its remembered start pose, the list of tweens and the
 * cancellation token.
 */
#include "client/match/battle/cover_2d_view.h"

#include <chrono>
#include <random>

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
tween::Curve CurveOf(int c) { return static_cast<tween::Curve>(c); }
}  // namespace

// ---- Cover2DView ----

void Cover2DView::OnDestroy() { Reset(); }

void Cover2DView::Show(bool isShow) {
  Owner()->SetActive(isShow);
  // A second start would run every loop twice over, each capturing the other's half-eased pose.
  if (isShow && loop) return;
  // Set before either branch, because the loops test it at the end of each pass: a started loop
  // must find it true, and one ending after a hide must find it false.
  loop = isShow;
  if (isShow)
    InitObject();
  else
    Reset();
}

void Cover2DView::Reset() {
  for (auto& d : disposables) d.Dispose();
  disposables.clear();
  // A cancelled source stays cancelled, so a fresh one and its token follow at once; with the old
  // token the waits of the next showing would end immediately.
  if (source_) source_->Cancel();
  source_.emplace();
  m_CancellationToken = source_->Token();
}

task::Task<> Cover2DView::Delay(float sec) {
  const engine::Lifetime life(this);
  try {
    co_await task::Delay(sec, life, m_CancellationToken);
  } catch (const task::OperationCanceled&) {
    // A cancel from Reset is swallowed so that the loop goes on to its own `loop` check. Once the
    // component's life has ended the exception goes on instead, which stops the coroutine before
    // it touches the destroyed view.
    if (life.Ended()) throw;
  }
}

void Cover2DView::Ease(float a, float b, float t, int curve, std::function<void(float)> set) {
  disposables.push_back(tween::Tween(t, a, b, CurveOf(curve), this).Subscribe([set](const float& v) { set(v); }));
}

// Both ends are inclusive, so Roll(0, 99) has 100 outcomes. The default generator is shared by all
// covers; a scripted `roll` replaces it entirely.
int Cover2DView::Roll(int lo, int hi) {
  if (roll) return roll(lo, hi);
  static std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// ---- firewall cover ----

void Cover2DFirewallView::InitObject() {
  InitMoving().Forget();
  InitRotation().Forget();
  InitAlpha().Forget();
}

void Cover2DFirewallView::SetMoving(float ease) {
  if (!CoverObject) return;
  engine::Vec3 p = CoverObject->GetTransform().LocalPosition();
  // Only y is derived, from the remembered start and not from the current height, so the steps do
  // not add up: with MovingY 20 an ease of 0.5 gives an offset of 10.
  CoverObject->GetTransform().SetLocalPosition({p.x, prevPos.y + MovingY * ease, p.z});
}

// The ease is an angle in degrees, and the circles turn in opposite directions. The sweep ends at
// 360, the same pose as 0, so the restart shows no jump.
void Cover2DFirewallView::SetRotation(float ease) {
  if (Circle1) Circle1->Owner()->GetTransform().SetLocalEuler({prevRotation1.x, prevRotation1.y, prevRotation1.z + ease});
  if (Circle2) Circle2->Owner()->GetTransform().SetLocalEuler({prevRotation2.x, prevRotation2.y, prevRotation2.z - ease});
}

void Cover2DFirewallView::SetAlpha(engine::ui::Graphic* graphic, float ease) {
  if (graphic) graphic->SetAlpha(ease);
}

task::Task<> Cover2DFirewallView::InitMoving() {
  if (CoverObject) prevPos = CoverObject->GetTransform().LocalPosition();
  const int io = static_cast<int>(tween::Curve::InOutQuad);
  do {
    Ease(0, 1, 1, io, [this](float e) { SetMoving(e); });
    co_await Delay(1);
    Ease(1, 0, 1, io, [this](float e) { SetMoving(e); });
    co_await Delay(1);
  } while (loop);
}

task::Task<> Cover2DFirewallView::InitRotation() {
  if (Circle1) prevRotation1 = Circle1->Owner()->GetTransform().LocalEuler();
  if (Circle2) prevRotation2 = Circle2->Owner()->GetTransform().LocalEuler();
  do {
    Ease(0, 360, 10, static_cast<int>(tween::Curve::Linear), [this](float e) { SetRotation(e); });
    co_await Delay(10);
  } while (loop);
}

task::Task<> Cover2DFirewallView::InitAlpha() {
  SetAlpha(Circle1, 0.5f);
  SetAlpha(Circle2, 0);
  const int io = static_cast<int>(tween::Curve::InOutQuad);
  // One pass lasts 4 x 1.7 = 6.8 seconds. Circle1 brightens, Circle2 brightens and fades, then
  // Circle1 fades; each holds its last value while the other changes.
  do {
    Ease(0.3f, 0.5f, 1.7f, io, [this](float e) { SetAlpha(Circle1, e); });
    co_await Delay(1.7f);
    Ease(0.2f, 0.7f, 1.7f, io, [this](float e) { SetAlpha(Circle2, e); });
    co_await Delay(1.7f);
    Ease(0.7f, 0.2f, 1.7f, io, [this](float e) { SetAlpha(Circle2, e); });
    co_await Delay(1.7f);
    Ease(0.5f, 0.3f, 1.7f, io, [this](float e) { SetAlpha(Circle1, e); });
    co_await Delay(1.7f);
  } while (loop);
}

// ---- server eye and Maynti eye ----

void Cover2DServerView::InitObject() { InitBlink().Forget(); }
void Cover2DServerView::EyeOpen(bool isShow) {
  if (Eye) Eye->SetActive(isShow);
}

task::Task<> Cover2DServerView::InitBlink() {
  do {
    EyeOpen(true);
    // The eye stays open for 3.001 to 6.999 seconds. Rolls of 60 to 99, 40 in 100, then give a
    // double blink of three 0.1 second steps; the others give a single one of 0.15. The top of the
    // next pass opens the eye again.
    co_await Delay(3.f + static_cast<float>(Roll(1, 3999)) / 1000.f);
    if (Roll(0, 99) >= 60) {
      EyeOpen(false);
      co_await Delay(0.1f);
      EyeOpen(true);
      co_await Delay(0.1f);
      EyeOpen(false);
      co_await Delay(0.1f);
    } else {
      EyeOpen(false);
      co_await Delay(0.15f);
    }
  } while (loop);
}

void Creature2DMayntiView::InitObject() { InitBlink().Forget(); }
void Creature2DMayntiView::EyeOpen(bool isShow) {
  if (Eye) Eye->SetActive(isShow);
}

// The same rhythm with the eye's sense inverted: it shows only during a blink.
task::Task<> Creature2DMayntiView::InitBlink() {
  do {
    EyeOpen(false);
    co_await Delay(3.f + static_cast<float>(Roll(1, 3999)) / 1000.f);
    if (Roll(0, 99) >= 60) {
      EyeOpen(true);
      co_await Delay(0.1f);
      EyeOpen(false);
      co_await Delay(0.1f);
      EyeOpen(true);
      co_await Delay(0.1f);
    } else {
      EyeOpen(true);
      co_await Delay(0.15f);
    }
  } while (loop);
}

// ---- Orwideu ----

void Creature2DOrwideuView::InitObject() {
  // The two loops can run side by side because one writes the face's position and the other its
  // scale.
  InitMoving().Forget();
  InitDiving().Forget();
}

void Creature2DOrwideuView::SetMoving(float ease) {
  if (!Face) return;
  engine::Vec3 p = Face->GetTransform().LocalPosition();
  Face->GetTransform().SetLocalPosition({p.x, prevPos.y + MovingY * ease, p.z});
}

void Creature2DOrwideuView::SetDiving(float from, float to, float ease) {
  // A linear blend on top of the remembered scale: from 1.2 to 0 at ease 0.5 gives 0.6 of it.
  if (Face) Face->GetTransform().SetLocalScale(prevScale * (from + (to - from) * ease));
}

task::Task<> Creature2DOrwideuView::InitMoving() {
  if (Face) prevPos = Face->GetTransform().LocalPosition();
  const int io = static_cast<int>(tween::Curve::InOutQuad);
  do {
    Ease(0, 1, 1.8f, io, [this](float e) { SetMoving(e); });
    co_await Delay(1.8f);
    Ease(1, 0, 1.8f, io, [this](float e) { SetMoving(e); });
    co_await Delay(1.8f);
  } while (loop);
}

task::Task<> Creature2DOrwideuView::InitDiving() {
  if (Face) prevScale = Face->GetTransform().LocalScale();
  do {
    co_await Delay(5.f + static_cast<float>(Roll(1, 3999)) / 1000.f);
    Ease(0, 1, 0.1f, static_cast<int>(tween::Curve::OutQuad), [this](float e) { SetDiving(1, 1.2f, e); });
    co_await Delay(0.1f);
    Ease(0, 1, 1, static_cast<int>(tween::Curve::InOutCubic), [this](float e) { SetDiving(1.2f, 0, e); });
    // This wait also covers the 1 second shrink started just before it, so the face stays at scale
    // 0 for roughly 2 to 4 seconds.
    co_await Delay(3.f + static_cast<float>(Roll(1, 1999)) / 1000.f);
    // No wait follows, since the next pass begins with one of at least 5 seconds, longer than this
    // 1 second bounce.
    Ease(0, 1, 1, static_cast<int>(tween::Curve::OutBounce), [this](float e) { SetDiving(0, 1, e); });
  } while (loop);
}
