#pragma once
// Sound recipes: a few voices (tones and noise) with ADSR envelopes, mixed to 16-bit mono.
//
//   # comment
//   rate 44100                 samples a second (8000..96000)
//   gain 0.8                   master gain
//   tone  start=0 dur=0.1 freq=660 to=990 wave=sine|square|saw|triangle volume=0.5
//         attack=0.005 decay=0.05 sustain=0.6 release=0.08
//   noise start=0 dur=0.2 volume=0.3 attack=0 decay=0.1 sustain=0 release=0.05 color=0.6 seed=7
//
// `dur` is how long the note is held; the release follows it. `to` sweeps the pitch
// (exponentially) over the note. `color` 0 is white noise, towards 1 darker.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

struct Voice {
  enum Kind { Tone, Noise };
  enum Wave { Sine, Square, Saw, Triangle };
  Kind kind = Tone;
  Wave wave = Sine;
  double start = 0, dur = 0.1;
  double freq = 440, to = 0;  // to 0: no sweep
  double volume = 0.5;
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
  double color = 0;
  uint32_t seed = 1;
};

struct Recipe {
  int rate = 44100;
  double gain = 1;
  std::vector<Voice> voices;
};

// Parses a recipe; on failure returns false with "line N: what" in error.
bool ParseRecipe(std::string_view text, Recipe& out, std::string& error);
std::vector<int16_t> Synthesize(const Recipe& recipe);
// Envelope level of a voice at t seconds after its start.
double Envelope(const Voice& v, double t);
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate);

}  // namespace soundgen
