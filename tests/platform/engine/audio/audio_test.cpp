#include "platform/engine/audio/audio_source.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "apps/tools/soundgen/recipe.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tests/support/temp_dir.h"

using engine::audio::Audio;
using engine::audio::AudioSource;

namespace {

std::string MakeWav(const char* name, double seconds) {
  soundgen::Recipe r;
  std::string error;
  std::string text = "tone dur=" + std::to_string(seconds) + " freq=440 volume=0.3 release=0";
  EXPECT_TRUE(soundgen::ParseRecipe(text, r, error)) << error;
  static test_support::TempDir dir;  // one per process: clips are cached by path
  std::string path = dir.File(name);
  EXPECT_TRUE(soundgen::WriteWav(path, soundgen::Synthesize(r), r.rate));
  return path;
}

class AudioTest : public ::testing::Test {
 protected:
  ~AudioTest() override { Audio::Close(); }
  engine::Engine engine_{std::make_shared<engine::SteppedClock>()};
  AudioSource* Source() { return engine::GameObject::Create("sound")->AddComponent<AudioSource>(); }
};

TEST_F(AudioTest, SilentModeIsImmediate) {
  ASSERT_TRUE(Audio::Open(true));
  EXPECT_TRUE(Audio::IsSilent());
  EXPECT_EQ(Audio::Load("/nonexistent/x.wav"), nullptr);
  auto clip = Audio::Load(MakeWav("silent.wav", 0.5));
  ASSERT_NE(clip, nullptr);
  AudioSource* s = Source();
  s->SetClip(clip);
  s->Play();
  EXPECT_FALSE(s->IsPlaying());  // a one-time sound is over at once
  s->SetLoop(true);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());  // a loop plays until stopped
  s->PlayOneShot(clip);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, DeviceModePlaysPausesStopsAndLayersOneShots) {
  // ctest runs with SDL's dummy audio driver: a real mixer with no sound card.
  ASSERT_TRUE(Audio::Open(false));
  ASSERT_TRUE(Audio::IsOpen()) << "no audio device (SDL_AUDIODRIVER=dummy expected)";
  auto clip = Audio::Load(MakeWav("long.wav", 3));
  auto blip = Audio::Load(MakeWav("blip.wav", 2));
  ASSERT_TRUE(clip && blip);
  EXPECT_NEAR(clip->Length(), 3, 0.01);
  EXPECT_EQ(Audio::Load(MakeWav("long.wav", 3)), clip);  // one load per path

  AudioSource* s = Source();
  s->SetClip(clip);
  s->SetVolume(0.5f);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  s->PlayOneShot(blip);
  EXPECT_EQ(Mix_Playing(-1), 2);  // the one-shot plays over the clip
  s->Pause();
  EXPECT_TRUE(s->IsPaused());
  EXPECT_FALSE(s->IsPlaying());
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  auto playing_volumes = [] {
    std::vector<int> v;
    for (int ch = 0; ch < Audio::kChannels; ++ch)
      if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(playing_volumes(), (std::vector<int>{64, 64}));  // source volume 0.5 on both
  s->SetMute(true);
  EXPECT_EQ(playing_volumes(), (std::vector<int>{0, 0}));
  s->SetMute(false);
  EXPECT_EQ(playing_volumes(), (std::vector<int>{64, 64}));
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);  // the one-shot stopped too

  // Disabling the object stops its sound; another source's sound plays on.
  AudioSource* other = Source();
  other->SetClip(clip);
  other->Play();
  s->Play();
  s->Owner()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
}

}  // namespace
