/*
 * Follows a sound from recipe text to a playable file: parsing with its error messages, the
 * loudness curve of a voice, then mixing and writing a WAV that SDL loads back. Error strings are
 * compared word for word and levels to within 1e-9, so rewording a message or reshaping the curve
 * fails here.
 */
#include "apps/tools/soundgen/recipe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

TEST(Soundgen, BadRecipesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"tone dur=1\nbeep", "line 2: unknown word 'beep'"},
                 Case{"tone freq=abc", "line 1: freq needs a number"},
                 Case{"tone freq=30000", "line 1: freq out of range"},
                 Case{"tone loud=1", "line 1: unknown key 'loud'"},
                 Case{"tone wave=noise", "line 1: unknown wave 'noise'"},
                 Case{"rate 100\ntone", "line 1: rate must be 8000..96000"},
                 Case{"tone start=59 dur=5", "line 1: sound longer than 60 s"},
                 Case{"# only a comment\n", "no tone or noise voice"}}) {
    soundgen::Recipe r;
    std::string error;
    EXPECT_FALSE(soundgen::ParseRecipe(c.text, r, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Soundgen, EnvelopeRisesDecaysHoldsAndReleases) {
  soundgen::Voice v;
  v.attack = 0.1, v.decay = 0.1, v.sustain = 0.5, v.dur = 0.4, v.release = 0.2;
  struct Case {
    double t, level;
  };
  // The level climbs to 1 at 0.1, falls to 0.5 at 0.2, holds until dur at 0.4 and is gone at 0.6.
  // Half way down the decay, t = 0.15 gives 0.75; half way through the release, t = 0.5 gives
  // 0.25.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.05, 0.5}, Case{0.1, 1}, Case{0.15, 0.75}, Case{0.3, 0.5},
                 Case{0.5, 0.25}, Case{0.6, 0}, Case{1, 0}})
    EXPECT_NEAR(soundgen::Envelope(v, c.t), c.level, 1e-9) << c.t;
}

TEST(Soundgen, RecipeBecomesAWavSdlReads) {
  soundgen::Recipe r;
  std::string error;
  ASSERT_TRUE(soundgen::ParseRecipe("rate 22050\ngain 1\n"
                                    "tone start=0 dur=0.2 freq=440 volume=0.5 attack=0 decay=0 sustain=1 release=0.05\n"
                                    "noise start=0.1 dur=0.1 volume=0.2 seed=3  # mixed over the tone\n",
                                    r, error))
      << error;
  auto samples = soundgen::Synthesize(r);
  // The release counts on top of dur: 0.2 + 0.05 = 0.25 s, and 0.25 * 22050 = 5512.5 rounds up to
  // 5513 samples.
  EXPECT_EQ(samples.size(), static_cast<size_t>(std::ceil(0.25 * 22050)));
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // The tone sounds alone for its first 0.1 s at volume 0.5, so the peak must pass 0.45 of full
  // scale. With the noise it can add up to 0.7, just under the upper bound.
  EXPECT_GT(peak, 32767 * 0.45);
  EXPECT_LE(peak, 32767 * 0.75);
  EXPECT_EQ(samples, soundgen::Synthesize(r));  // seeded noise: the same file every build

  test_support::TempDir dir;
  std::string path = dir.File("soundgen_test.wav");
  ASSERT_TRUE(soundgen::WriteWav(path, samples, r.rate));
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_EQ(spec.channels, 1);
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  // Two bytes for each 16-bit mono sample.
  EXPECT_EQ(len, samples.size() * 2);
  SDL_FreeWAV(buf);
}

}  // namespace
