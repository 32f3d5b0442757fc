// Template registrations of the animation components.
#include "platform/engine/anim/animation.h"
#include "platform/engine/anim/particle_effect.h"
#include "platform/engine/templates/component_registry.h"
#include "platform/log/log.h"

namespace engine::anim {

// Copies settings only. The target keeps its own current clip, time, playing flag and signals, so
// copying neither starts nor stops playback.
void CopyAnimation(const Animation& a, Animation& b) {
  b.clips_ = a.clips_;
  b.unscaled = a.unscaled;
  b.play_on_start = a.play_on_start;
}

void Animation::RegisterType(ComponentRegistry& r) {
  r.Register<Animation>("Animation",
                        [](Animation& a, const PropertyReader& p) {
                          // Clips go into a map by name, so a later clip with the same name
                          // replaces the earlier one.
                          if (const auto* clips = p.Raw("clips")) a.ReadClips(*clips, p.Context());
                          p.Read("unscaledTime", a.unscaled);
                          p.Read("playOnStart", a.play_on_start);
                        })
      .Copy([](const Animation& a, Animation& b) { CopyAnimation(a, b); });
}

void Animator::RegisterType(ComponentRegistry& r) {
  r.Register<Animator>("Animator",
                       [](Animator& a, const PropertyReader& p) {
                         if (const auto* clips = p.Raw("clips")) a.ReadClips(*clips, p.Context());
                         p.Read("unscaledTime", a.unscaled);
                         p.Read("defaultState", a.default_state);
                         if (const auto* states = p.Raw("states")) {
                           // The fields above are already stored when a wrong type ends the
                           // reading here; no state is added in that case.
                           if (!states->is_array()) {
                             p.TypeError("states", "a list");
                             return;
                           }
                           for (const auto& s : *states) {
                             if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
                             // A state needs only a name: {"name": "Idle"} arrives with an empty
                             // clip, which AddState replaces with "Idle", and an empty next, which
                             // ClipEnded takes as no follow-up.
                             State st{s["name"].get<std::string>(), "", ""};
                             if (auto c = s.find("clip"); c != s.end() && c->is_string()) st.clip = c->get<std::string>();
                             if (auto n = s.find("next"); n != s.end() && n->is_string()) st.next = n->get<std::string>();
                             a.AddState(std::move(st));
                           }
                         }
                       })
      .Copy([](const Animator& a, Animator& b) {
        // The base part goes through the same helper as a plain Animation, so a setting added
        // there reaches both types. The current state is left out, as it belongs to playback.
        CopyAnimation(a, b);
        b.states_ = a.states_;
        b.default_state = a.default_state;
      });
}

void ParticleEffect::RegisterType(ComponentRegistry& r) {
  r.Register<ParticleEffect>("ParticleEffect",
                             [](ParticleEffect& e, const PropertyReader& p) {
                               p.Read("duration", e.duration);
                               p.Read("startLifetime", e.start_lifetime);
                               p.Read("startSpeed", e.start_speed);
                               p.Read("startSize", e.start_size);
                               p.Read("burstCount", e.burst_count);
                               p.Read("emitCount", e.emit_count);
                               p.Read("loop", e.loop);
                               p.Read("playOnEnable", e.play_on_enable);
                               p.Read("unscaledTime", e.unscaled);
                               p.Read("startColor", e.start_color);
                               p.ReadSprite("sprite", e.sprite);
                               int seedValue;
                               // Read as a signed int and then converted, so a negative seed
                               // wraps: -1 becomes 4294967295. When Read returns false the seed
                               // keeps its earlier value.
                               if (p.Read("seed", seedValue)) e.seed = static_cast<uint32_t>(seedValue);
                               // The limits apply to template values only; code that sets the
                               // fields directly bypasses them. A negative duration or lifetime
                               // becomes 0.
                               e.duration = std::max(0.f, e.duration);
                               e.start_lifetime = std::max(0.f, e.start_lifetime);
                               // Every particle is a GameObject with its own Image, so the counts
                               // are capped: a burst of 5000 becomes 1000 and a burst of -3
                               // becomes 0.
                               e.burst_count = std::clamp(e.burst_count, 0, 1000);
                               e.emit_count = std::clamp(e.emit_count, 0, 10000);
                             })
      .Copy([](const ParticleEffect& a, ParticleEffect& b) {
        // Live particles, the random generator and the finished signal stay out of the copy. A new
        // setting must be added both here and in the reader above, or copies will lack it.
        b.duration = a.duration, b.start_lifetime = a.start_lifetime, b.start_speed = a.start_speed;
        b.start_size = a.start_size, b.burst_count = a.burst_count, b.emit_count = a.emit_count;
        b.loop = a.loop, b.play_on_enable = a.play_on_enable, b.unscaled = a.unscaled;
        b.start_color = a.start_color, b.sprite = a.sprite, b.seed = a.seed;
      });
}

}  // namespace engine::anim
