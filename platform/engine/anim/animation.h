#pragma once
// Plays named clips on its object. Play(name) starts a clip from time 0 (sampled at once)
// and returns its length; from the next frame each Update advances it by the frame's delta
// (scaled, or real time when `unscaled`), fires the events it passes (OnEvent) and samples.
// A clip that is not looping stops at its length in the frame that reaches it: it is
// sampled at its end, then OnEnd fires with the clip's name. A looping clip wraps.
//
// Animator adds named states and triggers: SetTrigger("Wait") plays the state of that name
// (its clip, then its `next` state when the clip ends), or else the clip of that name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/anim/clip.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
}

namespace engine::anim {

class Animation : public Component {
 public:
  const char* TypeName() const override { return "Animation"; }

  void AddClip(Clip clip);
  const Clip* GetClip(std::string_view name) const;
  bool HasClip(std::string_view name) const { return GetClip(name) != nullptr; }
  std::vector<std::string> ClipNames() const;

  // Length of the clip started; 0 (and a log line) when there is no such clip.
  double Play(std::string_view name);
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
  const std::string& CurrentClip() const { return current_; }
  double CurrentTime() const { return time_; }
  double ClipLength(std::string_view name) const;

  bool unscaled = false;
  std::string play_on_start;  // clip started by Start, when set

  Signal<const std::string&>& OnEvent() { return on_event_; }
  Signal<const std::string&>& OnEnd() { return on_end_; }

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void Start() override;
  void Update() override;
  virtual void ClipEnded(const std::string& name) { (void)name; }
  void ReadClips(const nlohmann::json& list, const std::string& context);

  std::map<std::string, Clip, std::less<>> clips_;

 private:
  friend void CopyAnimation(const Animation& from, Animation& to);
  void FireEvents(double from, double to, bool include_from);

  std::string current_;
  double time_ = 0;
  bool playing_ = false;
  int64_t play_frame_ = -1;
  Signal<const std::string&> on_event_, on_end_;
};

class Animator : public Animation {
 public:
  struct State {
    std::string name;
    std::string clip;  // default: the state's name
    std::string next;  // state entered when a non-looping clip ends ("" stays)
  };
  const char* TypeName() const override { return "Animator"; }

  void AddState(State s);
  // Plays the named state (or clip); returns its length, 0 when the animator knows neither.
  double SetTrigger(std::string_view name);
  const std::string& CurrentState() const { return state_; }
  bool HasParameter(std::string_view name) const;

  std::string default_state;  // entered at Start

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void Start() override;
  void ClipEnded(const std::string& name) override;

 private:
  friend void CopyAnimation(const Animation& from, Animation& to);
  std::map<std::string, State, std::less<>> states_;
  std::string state_;
};

}  // namespace engine::anim
