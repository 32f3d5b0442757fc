#pragma once
// Audio through SDL2_mixer: clips (WAV, and OGG/MP3 where the library was built with them),
// played on mixer channels by AudioSource components. In silent mode (headless runs, or no
// audio device) nothing is opened or decoded: clips only check that their file exists, a
// one-time sound ends at once and a loop counts as playing until it is stopped.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine::audio {

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Path() const { return path_; }
  // Seconds of sound (0 in silent mode).
  double Length() const { return length_; }
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  friend class Audio;
  AudioClip() = default;
  std::string path_;
  Mix_Chunk* chunk_ = nullptr;
  double length_ = 0;
};
using ClipPtr = std::shared_ptr<AudioClip>;

class Audio {
 public:
  static constexpr int kChannels = 32;

  // Opens the device (or, with silent, nothing). Opening fails over to silent with a warning.
  static bool Open(bool silent);
  static void Close();
  static bool IsOpen();
  static bool IsSilent();  // true also before Open

  // Loads once per path; nullptr (logged) when the file is missing or cannot be decoded.
  static ClipPtr Load(const std::string& path);
  static void ClearCache();

  // Channel bookkeeping for sources: which source started what plays on a channel.
  static int Play(Mix_Chunk* chunk, bool loop, uint64_t owner);
  static bool ChannelOwnedBy(int channel, uint64_t owner);
  static void ReleaseChannel(int channel, uint64_t owner);
  static uint64_t NewOwnerId();
};

}  // namespace engine::audio
