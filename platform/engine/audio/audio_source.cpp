/*
 * Plays one main clip plus any number of overlapping one-shots through Audio, under an owner id
 * taken at construction. Channel numbers are kept after a sound ends, so each mixer call on a
 * stored channel first asks whether this source still owns it. In silent mode no channel is used
 * and a flag alone stands for a running loop.
 */
#include "platform/engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::audio {

AudioSource::AudioSource() : owner_(Audio::NewOwnerId()) {}

void AudioSource::Awake() {
  if (play_on_awake_) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::ApplyVolume(int channel, float scale) const {
  if (!Audio::ChannelOwnedBy(channel, owner_)) return;
  float v = mute_ ? 0 : std::clamp(volume_ * scale, 0.f, 1.f);
  // Adding 0.5 rounds to the nearest mixer step: 0.7 * 128 = 89.6 becomes 90.
  Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void AudioSource::SetMute(bool on) {
  mute_ = on;
  ApplyVolume(channel_, 1);
  for (auto& [ch, scale] : one_shots_) ApplyVolume(ch, scale);
}

void AudioSource::SetVolume(float v) {
  // NaN would pass through clamp unchanged, so non-finite input becomes 0 first.
  volume_ = std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f);
  ApplyVolume(channel_, 1);
  for (auto& [ch, scale] : one_shots_) ApplyVolume(ch, scale);
}

void AudioSource::Play() {
  Audio::ReleaseChannel(channel_, owner_);
  channel_ = -1;
  paused_ = false;
  if (!clip_) return;
  if (Audio::IsSilent()) {
    silent_loop_playing_ = loop_;
    return;
  }
  channel_ = Audio::Play(clip_->Chunk(), loop_, owner_);
  ApplyVolume(channel_, 1);
}

void AudioSource::Stop() {
  Audio::ReleaseChannel(channel_, owner_);
  channel_ = -1;
  for (auto& [ch, scale] : one_shots_) Audio::ReleaseChannel(ch, owner_);
  one_shots_.clear();
  paused_ = false;
  silent_loop_playing_ = false;
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  // Only the main channel pauses; one-shots play on. IsPlaying is false from here, so a second
  // Pause does nothing.
  paused_ = true;
  if (Audio::ChannelOwnedBy(channel_, owner_)) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (Audio::ChannelOwnedBy(channel_, owner_)) Mix_Resume(channel_);
}

void AudioSource::PlayOneShot(const ClipPtr& clip, float volume_scale) {
  if (!clip || Audio::IsSilent()) return;
  // Drops finished one-shots so the list stays short. Both tests count: a finished channel keeps
  // its owner entry until it is reused.
  std::erase_if(one_shots_, [&](auto& e) { return !Audio::ChannelOwnedBy(e.first, owner_) || !Mix_Playing(e.first); });
  int ch = Audio::Play(clip->Chunk(), false, owner_);
  if (ch < 0) return;
  one_shots_.push_back({ch, volume_scale});
  ApplyVolume(ch, volume_scale);
}

bool AudioSource::IsPlaying() const {
  if (paused_) return false;
  if (Audio::IsSilent()) return silent_loop_playing_;
  return Audio::ChannelOwnedBy(channel_, owner_) && Mix_Playing(channel_) != 0;
}

}  // namespace engine::audio
