/*
 * Animates the victory and defeat banners with scale and alpha tweens, paced by waits between the
 * steps. Init hides all of it and must come first, then one of the two Play methods runs, then
 * HideAnimation fades the banner out. Each task completes when its last wait ends, so a caller can
 * await them in turn. The helpers accept null objects, so a missing element is skipped while the
 * timing stays the same.
 */
#include "client/match/message/result_anim.h"

#include <cmath>

#include "platform/task/waits.h"
#include "platform/tween/stream.h"

namespace {
void Active(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void Scale(engine::GameObject* o, float s) {
  if (o) o->GetTransform().SetLocalScale({s, s, s});
}
void EaseScale(engine::GameObject* o, float from, float to, float t, engine::Lifetime life) {
  if (!o) return;
  engine::Weak<engine::GameObject> w(o);
  tween::Tween(t, from, to, tween::Curve::OutCubic, life).Subscribe([w](const float& s) { Scale(w.Get(), s); });
}
// Works for any component with SetAlpha; here it serves both images and canvas groups.
template <class G>
void EaseAlpha(G* g, float from, float to, float t, engine::Lifetime life) {
  if (!g) return;
  engine::Weak<G> w(g);
  tween::Tween(t, from, to, tween::Curve::OutCubic, life).Subscribe([w](const float& a) {
    if (auto* x = w.Get()) x->SetAlpha(a);
  });
}
void Particle(engine::anim::ParticleEffect* p, bool play) {
  if (!p) return;
  p->Owner()->SetActive(play);
  if (play) p->Play();
}
}  // namespace

void ResultAnim::Init() {
  Active(go_VictoryContainer, false);
  Active(go_DefeatContainer, false);
  Active(tf_Victory, false);
  Active(tf_Defeat, false);
  Active(tf_Prize, false);
  if (ps_VictoryEffect) ps_VictoryEffect->Owner()->SetActive(false);
  if (ps_DefeatEffect) ps_DefeatEffect->Owner()->SetActive(false);
  // Images not assigned beforehand are looked up on the banner objects, which must happen before
  // their alpha is zeroed below.
  if (!img_Victory && tf_Victory) img_Victory = tf_Victory->GetComponent<engine::ui::Image>();
  if (!img_Defeat && tf_Defeat) img_Defeat = tf_Defeat->GetComponent<engine::ui::Image>();
  if (img_Victory) img_Victory->SetAlpha(0);
  if (img_Defeat) img_Defeat->SetAlpha(0);
  if (cg_VicGroup) cg_VicGroup->SetAlpha(0);
  if (cg_DefGroup) cg_DefGroup->SetAlpha(0);
}

task::Task<> ResultAnim::PlayVictoryAnimation() {
  const engine::Lifetime life(this);
  Active(go_VictoryContainer, true);
  EaseAlpha(cg_VicGroup, 0, 1, 0.5f, life);
  co_await task::Delay(0.5, this);
  // Enlarged before activation, so the banner is not seen at its resting size first.
  Scale(tf_Victory, 20);
  Active(tf_Victory, true);
  EaseScale(tf_Victory, 20, 1, 0.3f, life);
  EaseAlpha(img_Victory, 0, 1, 0.3f, life);
  co_await task::Delay(0.3, this);
  Particle(ps_VictoryEffect, true);
  // Horns start 0.05 s apart but each takes 0.4 s, so their pulses overlap. The last one starts at
  // 0.25 s and ends at 0.65 s, just after the prize begins to appear at 0.6 s.
  for (engine::GameObject* horn :
       {tf_LeftHornBig, tf_RightHornBig, tf_LeftHornMiddle, tf_RightHornMiddle, tf_LeftHornSmall, tf_RightHornSmall}) {
    PlayHorn(horn, 1.65f, 0.1f).Forget();
    co_await task::Delay(0.05, this);
  }
  co_await task::Delay(0.3, this);
  auto* prize = tf_Prize ? tf_Prize->GetComponent<engine::ui::Image>() : nullptr;
  if (prize) prize->SetAlpha(0);
  Active(tf_Prize, true);
  Scale(tf_Prize, 15);
  EaseScale(tf_Prize, 20, 1, 0.3f, life);
  EaseAlpha(prize, 0, 1, 0.3f, life);
  co_await task::Delay(0.3, this);
}

// Pulses the target twice, the second time half as far: an upScale of 1.65 gives 1, 1.65, 1,
// 1.325, 1. The lifetime is the target's own, so the pulse stops with the horn.
task::Task<> ResultAnim::PlayHorn(engine::GameObject* target, float upScale, float timer) {
  if (!target) co_return;
  const engine::Lifetime life(target);
  const float h = std::abs(1 - upScale) * 0.5f + 1;
  const float steps[4][2] = {{1, upScale}, {upScale, 1}, {1, h}, {h, 1}};
  for (const auto& s : steps) {
    EaseScale(target, s[0], s[1], timer, life);
    co_await task::Delay(timer, life);
  }
}

// The waits add up to 2.0 s, the last second being a hold that gives the particles time to play.
task::Task<> ResultAnim::PlayDefeatAnimation() {
  const engine::Lifetime life(this);
  Active(go_DefeatContainer, true);
  EaseAlpha(cg_DefGroup, 0, 1, 0.5f, life);
  co_await task::Delay(0.5, this);
  co_await task::Delay(0.2, this);
  Scale(tf_Defeat, 20);
  Active(tf_Defeat, true);
  EaseScale(tf_Defeat, 10, 1, 0.3f, life);
  EaseAlpha(img_Defeat, 0, 1, 0.3f, life);
  co_await task::Delay(0.3, this);
  Particle(ps_DefeatEffect, true);
  co_await task::Delay(1.0, this);
}

// Fades both groups because it does not track which banner played. The containers are switched off
// only after the 0.5 s fade, or the banner would vanish abruptly.
task::Task<> ResultAnim::HideAnimation() {
  const engine::Lifetime life(this);
  EaseAlpha(cg_VicGroup, 1, 0, 0.5f, life);
  EaseAlpha(cg_DefGroup, 1, 0, 0.5f, life);
  co_await task::Delay(0.5, this);
  Active(go_VictoryContainer, false);
  Active(go_DefeatContainer, false);
}
