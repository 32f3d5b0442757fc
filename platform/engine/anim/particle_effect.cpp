/*
 * Spawns child images that fly out in random directions, fade and are destroyed, then signals that
 * the effect has finished. Play resets the clock and emits the burst. Update ages the existing
 * particles, emits those now due, and last checks for the end. Emission ends with playing_, the
 * effect only when particles_ is empty too.
 */
#include "platform/engine/anim/particle_effect.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"

namespace engine::anim {

void ParticleEffect::OnEnable() {
  if (play_on_enable) Play();
}

void ParticleEffect::OnDisable() {
  playing_ = false;
  ClearParticles();
}

void ParticleEffect::Play() {
  ClearParticles();
  // Reseeding on each Play makes the same seed give the same sequence of angles and speeds.
  rng_.seed(seed);
  playing_ = true;
  was_alive_ = true;
  time_ = 0;
  emitted_over_time_ = 0;
  play_frame_ = Time::FrameCount();
  if (Owner() && Owner()->ActiveInHierarchy()) Emit(burst_count);
}

void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  if (clear) ClearParticles();
}

void ParticleEffect::ClearParticles() {
  for (auto& p : particles_)
    if (GameObject* o = p.object.Get()) GameObject::Destroy(o);
  particles_.clear();
}

void ParticleEffect::Emit(int n) {
  std::uniform_real_distribution<float> angle(0, 2 * 3.14159265f);
  // A factor on start_speed: at 300, particles leave at between 150 and 300.
  std::uniform_real_distribution<float> speed(0.5f, 1.f);
  for (int i = 0; i < n; ++i) {
    GameObject* o = GameObject::Create("Particle", Owner());
    Transform& t = o->GetTransform();
    t.SetIsRect(true);
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetSizeDelta({start_size, start_size});
    t.SetAnchoredPosition({0, 0});
    auto* img = o->AddComponent<ui::Image>();
    img->SetSprite(sprite);
    img->SetColor(start_color);
    img->SetRaycastTarget(false);
    float a = angle(rng_);
    float v = start_speed * speed(rng_);
    particles_.push_back({o, {std::cos(a) * v, std::sin(a) * v}, 0});
  }
}

void ParticleEffect::Update() {
  if (Time::FrameCount() == play_frame_) return;
  const float dt = static_cast<float>(unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  for (auto& p : particles_) {
    GameObject* o = p.object.Get();
    if (!o || o->IsDestroying()) continue;
    p.age += dt;
    // This test also guards the division below: with a lifetime of 0, a particle is destroyed here
    // before the fade is computed.
    if (p.age >= start_lifetime - 1e-6f) {
      GameObject::Destroy(o);
      continue;
    }
    Transform& t = o->GetTransform();
    t.SetAnchoredPosition(t.AnchoredPosition() + p.velocity * dt);
    if (auto* img = o->GetComponent<ui::Image>()) {
      Color c = start_color;
      c.a *= 1 - p.age / start_lifetime;
      img->SetColor(c);
    }
  }
  std::erase_if(particles_, [](const Particle& p) { return !p.object.Alive(); });
  // New particles start ageing next frame, so each lives its full lifetime.
  if (playing_) {
    time_ += dt;
    if (emit_count > 0 && duration > 0) {
      // The total due so far, not this frame's share. With emit_count 10 and duration 1, time 0.25
      // gives 2 and time 0.5 gives 5, so 3 more are emitted.
      int due = static_cast<int>(std::min(1.f, time_ / duration) * emit_count);
      if (due > emitted_over_time_) {
        Emit(due - emitted_over_time_);
        emitted_over_time_ = due;
      }
    }
    if (time_ >= duration - 1e-6f) {
      if (loop) {
        time_ = 0;
        emitted_over_time_ = 0;
        Emit(burst_count);
      } else {
        playing_ = false;
      }
    }
  }
  // was_alive_ keeps the signal from repeating on later idle frames. Emitting comes last, so
  // nothing here uses the component after the handlers run.
  if (was_alive_ && !IsAlive()) {
    was_alive_ = false;
    on_finished_.Emit();
  }
}

}  // namespace engine::anim
