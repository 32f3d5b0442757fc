#pragma once
// A sound player on an object: a clip with loop, mute and volume; play, stop, pause; and
// one-shots that play over whatever is playing. Stops when disabled or destroyed.
#include <vector>

#include "platform/engine/audio/audio.h"
#include "platform/engine/component.h"

namespace engine::audio {

class AudioSource : public Component {
 public:
  AudioSource();
  const char* TypeName() const override { return "AudioSource"; }

  const ClipPtr& Clip() const { return clip_; }
  void SetClip(ClipPtr clip) { clip_ = std::move(clip); }
  bool Loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool Mute() const { return mute_; }
  void SetMute(bool on);
  float Volume() const { return volume_; }
  void SetVolume(float v);
  bool PlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool on) { play_on_awake_ = on; }

  // Restarts the clip from the beginning.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const ClipPtr& clip, float volume_scale = 1);

  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume(int channel, float scale) const;

  ClipPtr clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;
  bool play_on_awake_ = false;
  bool paused_ = false;
  bool silent_loop_playing_ = false;
  int channel_ = -1;
  std::vector<std::pair<int, float>> one_shots_;  // channel, volume scale
  uint64_t owner_;
};

}  // namespace engine::audio
