/*
 * Plays one clip at a time on the owning object and reports events and endings through signals.
 * Play samples and fires at time 0; Update then moves the time on, samples, and fires the events
 * in the interval just passed. Signal handlers may destroy the component, so a weak reference is
 * checked before members are used again. The animator part maps triggers to clips and chains
 * states from ClipEnded.
 */
#include "platform/engine/anim/animation.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"

namespace engine::anim {

namespace {
// Tolerance in seconds for comparing times, so that rounding neither loses an event on a boundary
// nor fires it twice.
constexpr double kEps = 1e-6;
}

void Animation::AddClip(Clip clip) {
  std::string name = clip.name;
  clips_[name] = std::move(clip);
}

const Clip* Animation::GetClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> Animation::ClipNames() const {
  std::vector<std::string> out;
  for (auto& [n, c] : clips_) out.push_back(n);
  return out;
}

double Animation::ClipLength(std::string_view name) const {
  const Clip* c = GetClip(name);
  return c ? c->length : 0;
}

double Animation::Play(std::string_view name) {
  const Clip* c = GetClip(name);
  if (!c) {
    slog::Warn("[anim] no clip '" + std::string(name) + "' on " + (Owner() ? Owner()->Name() : std::string("?")));
    return 0;
  }
  current_ = c->name;
  time_ = 0;
  playing_ = true;
  play_frame_ = Time::FrameCount();
  // Kept in a local because a handler run by FireEvents may destroy this component, and the clip
  // with it.
  const double length = c->length;
  c->Sample(Owner(), 0);
  FireEvents(0, 0, true);
  return length;
}

void Animation::Stop() { playing_ = false; }

void Animation::Start() {
  if (!play_on_start.empty() && !playing_) Play(play_on_start);
}

void Animation::FireEvents(double from, double to, bool include_from) {
  const Clip* c = GetClip(current_);
  if (!c) return;
  const std::string clip = current_;
  Weak<Component> self(this);
  for (const auto& e : c->events) {
    // The start is normally excluded because the previous call covered it: with steps 0 to 0.25 to
    // 0.5, an event at 0.25 fires in the first step only.
    bool hit = include_from ? (e.time >= from - kEps && e.time <= to + kEps) : (e.time > from + kEps && e.time <= to + kEps);
    if (!hit) continue;
    on_event_.Emit(e.name);
    // A handler may stop, restart or destroy the animation.
    if (!self.Alive() || !playing_ || current_ != clip) return;
  }
}

void Animation::Update() {
  if (!playing_ || Time::FrameCount() == play_frame_) return;
  const Clip* c = GetClip(current_);
  if (!c) {
    playing_ = false;
    return;
  }
  const double dt = unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  const double before = time_;
  const std::string clip = current_;
  Weak<Component> self(this);
  time_ += dt;
  if (c->loop && c->length > 0) {
    double from = before;
    // One long frame can finish several laps. With length 1, a time of 0.9 and a delta of 0.3, the
    // events after 0.9 up to 1 fire, the time wraps to 0.2, and then the events from 0 to 0.2
    // fire.
    while (time_ >= c->length - kEps) {
      FireEvents(from, c->length, false);
      if (!self.Alive() || !playing_ || current_ != clip) return;
      time_ = std::max(0.0, time_ - c->length);
      from = -1;  // events at time 0 belong to the new lap
    }
    c->Sample(Owner(), time_);
    FireEvents(from, time_, false);
    return;
  }
  const bool ends = time_ >= c->length - kEps;
  if (ends) time_ = c->length;
  c->Sample(Owner(), time_);
  FireEvents(before, time_, false);
  if (!self.Alive() || !playing_ || current_ != clip) return;
  if (ends) {
    playing_ = false;
    on_end_.Emit(clip);
    if (!self.Alive()) return;
    ClipEnded(clip);
  }
}

void Animation::ReadClips(const nlohmann::json& list, const std::string& context) {
  if (!list.is_array()) {
    slog::Warn("[anim] " + context + ": 'clips' is not a list");
    return;
  }
  for (const auto& cj : list) {
    Clip c;
    if (ParseClip(cj, c, context)) AddClip(std::move(c));
  }
}

void Animator::AddState(State s) {
  if (s.clip.empty()) s.clip = s.name;
  std::string name = s.name;
  states_[name] = std::move(s);
}

bool Animator::HasParameter(std::string_view name) const { return states_.count(std::string(name)) || HasClip(name); }

double Animator::SetTrigger(std::string_view name) {
  auto it = states_.find(name);
  if (it != states_.end()) {
    // Set before Play, so that a handler of an event at time 0 already sees the new state.
    state_ = it->second.name;
    return Play(it->second.clip);
  }
  if (HasClip(name)) {
    state_ = std::string(name);
    return Play(name);
  }
  slog::Debug("[anim] trigger '" + std::string(name) + "' has no state on " + (Owner() ? Owner()->Name() : std::string("?")));
  return 0;
}

void Animator::Start() {
  if (!default_state.empty() && !IsPlaying()) SetTrigger(default_state);
  else Animation::Start();
}

void Animator::ClipEnded(const std::string&) {
  // When a trigger played a bare clip, state_ holds a name that may match no state, and nothing
  // follows.
  auto it = states_.find(state_);
  if (it != states_.end() && !it->second.next.empty()) SetTrigger(it->second.next);
}

}  // namespace engine::anim
