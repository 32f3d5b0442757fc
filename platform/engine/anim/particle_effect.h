#pragma once
// A light particle stand-in: a short burst of sprites (child Image objects) that fly out
// from the object's centre, fade over their lifetime and are removed. Emission lasts
// `duration` seconds (a burst at the start, the rest spread over the duration); the effect
// ends when the last particle dies, at most duration + start lifetime after Play.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}

namespace engine::anim {

class ParticleEffect : public Component {
 public:
  const char* TypeName() const override { return "ParticleEffect"; }

  float duration = 1;
  float start_lifetime = 0.5f;
  float start_speed = 300;  // canvas units per second
  float start_size = 24;
  int burst_count = 8;      // emitted at once on Play
  int emit_count = 0;       // emitted evenly over the duration after the burst
  bool loop = false;
  bool play_on_enable = true;
  bool unscaled = false;
  Color start_color = Color::White();
  render::Sprite sprite;
  uint32_t seed = 1;

  void Play();
  void Stop(bool clear = false);  // stops emitting; with clear also removes live particles
  bool IsPlaying() const { return playing_; }
  // Emitting or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  float Duration() const { return duration; }
  float StartLifetime() const { return start_lifetime; }
  float TotalTime() const { return duration + start_lifetime; }
  size_t ParticleCount() const { return particles_.size(); }
  Signal<>& OnFinished() { return on_finished_; }

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Weak<GameObject> object;
    Vec2 velocity;
    float age = 0;
  };
  void Emit(int n);
  void ClearParticles();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool was_alive_ = false;
  float time_ = 0;
  int emitted_over_time_ = 0;
  int64_t play_frame_ = -1;
  std::mt19937 rng_;
  Signal<> on_finished_;
};

}  // namespace engine::anim
