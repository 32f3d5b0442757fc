/*
 * Wraps SDL_mixer behind static functions that share one state, built on first use: the open flag,
 * a clip cache keyed by path and a table of channel owners. Playing records the caller's id
 * against the channel the mixer picked, and later control of that channel is checked against that
 * id. While the device is not open, loading only tests that the file can be opened, and playing
 * returns -1.
 */
#include "platform/engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log/log.h"

namespace engine::audio {
namespace {
struct State {
  bool open = false;
  std::unordered_map<std::string, ClipPtr> clips;
  // Indexed by channel. 0 stands for no owner, which is why next_owner starts at 1.
  std::vector<uint64_t> owners = std::vector<uint64_t>(Audio::kChannels, 0);
  uint64_t next_owner = 1;
  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

bool Audio::Open(bool silent) {
  State& s = S();
  if (s.open) return true;
  // Leaves open false, so a later call with silent off can still open the device.
  if (silent) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    slog::Warn(std::string("[Sound] no audio device, running silent: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    slog::Warn(std::string("[Sound] cannot open audio, running silent: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  // Load divides by these values, so they must describe the device as opened, not as requested.
  Mix_QuerySpec(&s.frequency, &s.format, &s.channels);
  s.clips.clear();  // silent clips hold no sound
  s.open = true;
  return true;
}

void Audio::Close() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  s.clips.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.owners.assign(kChannels, 0);
  s.open = false;
}

bool Audio::IsOpen() { return S().open; }
bool Audio::IsSilent() { return !S().open; }

ClipPtr Audio::Load(const std::string& path) {
  State& s = S();
  if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
  ClipPtr clip(new AudioClip());
  clip->path_ = path;
  if (s.open) {
    clip->chunk_ = Mix_LoadWAV(path.c_str());
    if (!clip->chunk_) {
      slog::Warn("[Sound] cannot load " + path + ": " + Mix_GetError());
      // A failure is not cached, so the next Load of this path tries the file again.
      return nullptr;
    }
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame; at 44100 Hz a chunk of 176400 bytes then
    // lasts 1 second.
    int bytes_per_frame = SDL_AUDIO_BITSIZE(s.format) / 8 * s.channels;
    if (bytes_per_frame > 0 && s.frequency > 0)
      clip->length_ = static_cast<double>(clip->chunk_->alen) / bytes_per_frame / s.frequency;
  } else {
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (!f) {
      slog::Warn("[Sound] cannot open " + path);
      return nullptr;
    }
    SDL_RWclose(f);
  }
  s.clips[path] = clip;
  return clip;
}

void Audio::ClearCache() { S().clips.clear(); }

int Audio::Play(Mix_Chunk* chunk, bool loop, uint64_t owner) {
  State& s = S();
  if (!s.open || !chunk) return -1;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) {
    slog::Debug(std::string("[Sound] no free channel: ") + Mix_GetError());
    return -1;
  }
  if (ch >= static_cast<int>(s.owners.size())) s.owners.resize(ch + 1, 0);
  s.owners[ch] = owner;
  return ch;
}

bool Audio::ChannelOwnedBy(int ch, uint64_t owner) {
  State& s = S();
  return s.open && ch >= 0 && ch < static_cast<int>(s.owners.size()) && s.owners[ch] == owner;
}

void Audio::ReleaseChannel(int ch, uint64_t owner) {
  // A channel number goes stale once the mixer reuses the channel for another owner; halting it
  // unchecked would cut off that owner's sound.
  if (!ChannelOwnedBy(ch, owner)) return;
  Mix_HaltChannel(ch);
  S().owners[ch] = 0;
}

uint64_t Audio::NewOwnerId() { return S().next_owner++; }

}  // namespace engine::audio
