/*
 * Turns recipe text into samples and samples into a WAV file. ParseRecipe() checks ranges and
 * total length, and Synthesize() relies on those limits for its buffer size and divisions.
 * Synthesize() adds each voice into one floating-point mix, shaped by Envelope(), and converts to
 * 16 bits at the end. WriteWav() stores the result as mono PCM.
 */
#include "apps/tools/soundgen/recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 60;

// std::stod accepts a numeric prefix and also "inf" and "nan". Comparing the length used rejects
// "5x", and isfinite rejects the rest; no number or an overflow throws and becomes false.
bool ToNumber(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ParseRecipe(std::string_view text, Recipe& out, std::string& error) {
  out = Recipe{};
  std::istringstream in{std::string(text)};
  std::string line;
  // Counts blank and comment lines too, so errors match the line numbers in an editor.
  int n = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(n) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    if (head == "rate" || head == "gain") {
      std::string value;
      double v = 0;
      if (!(words >> value) || !ToNumber(value, v)) return fail(head + " needs a number");
      if (head == "rate") {
        if (v < 8000 || v > 96000) return fail("rate must be 8000..96000");
        out.rate = static_cast<int>(v);
      } else {
        if (v < 0 || v > 4) return fail("gain must be 0..4");
        out.gain = v;
      }
      continue;
    }
    if (head != "tone" && head != "noise") return fail("unknown word '" + head + "'");
    Voice voice;
    voice.kind = head == "tone" ? Voice::Tone : Voice::Noise;
    std::string kv;
    while (words >> kv) {
      auto eq = kv.find('=');
      if (eq == std::string::npos) return fail("expected key=value, got '" + kv + "'");
      std::string key = kv.substr(0, eq), value = kv.substr(eq + 1);
      if (key == "wave") {
        if (value == "sine") voice.wave = Voice::Sine;
        else if (value == "square") voice.wave = Voice::Square;
        else if (value == "saw") voice.wave = Voice::Saw;
        else if (value == "triangle") voice.wave = Voice::Triangle;
        else return fail("unknown wave '" + value + "'");
        continue;
      }
      double v = 0;
      if (!ToNumber(value, v)) return fail(key + " needs a number");
      struct Field {
        const char* name;
        double* target;
        double lo, hi;
      };
      // The table writes through double pointers, so the seed passes through a double, which holds
      // each 32-bit integer exactly.
      double seed = voice.seed;
      Field fields[] = {{"start", &voice.start, 0, kMaxSeconds},   {"dur", &voice.dur, 0, kMaxSeconds},
                        {"freq", &voice.freq, 1, 20000},            {"to", &voice.to, 0, 20000},
                        {"volume", &voice.volume, 0, 1},            {"attack", &voice.attack, 0, kMaxSeconds},
                        {"decay", &voice.decay, 0, kMaxSeconds},    {"sustain", &voice.sustain, 0, 1},
                        {"release", &voice.release, 0, kMaxSeconds}, {"color", &voice.color, 0, 0.99},
                        {"seed", &seed, 0, 4294967295.0}};
      bool known = false;
      for (Field& f : fields) {
        if (key != f.name) continue;
        if (v < f.lo || v > f.hi) return fail(key + " out of range");
        *f.target = v;
        known = true;
      }
      if (!known) return fail("unknown key '" + key + "'");
      voice.seed = static_cast<uint32_t>(seed);
    }
    // Each time may reach 60 s alone, so the sum needs its own check. It caps the mix at 60 *
    // 96000 = 5,760,000 samples.
    if (voice.start + voice.dur + voice.release > kMaxSeconds) return fail("sound longer than 60 s");
    out.voices.push_back(voice);
  }
  if (out.voices.empty()) {
    error = "no tone or noise voice";
    return false;
  }
  return true;
}

// With the default voice, t = 0.03 is halfway through the decay: 1 - 0.3 * 0.5 = 0.85. At t =
// 0.125 the release is half done: 0.7 * 0.5 = 0.35.
double Envelope(const Voice& v, double t) {
  if (t < 0) return 0;
  auto held = [&](double u) {
    if (u < v.attack) return v.attack > 0 ? u / v.attack : 1.0;
    u -= v.attack;
    if (u < v.decay) return 1 - (1 - v.sustain) * (v.decay > 0 ? u / v.decay : 1.0);
    return v.sustain;
  };
  if (t < v.dur) return held(t);
  // The release starts from the level reached, not from sustain, so a note cut off during its
  // attack fades without a jump.
  double level = held(v.dur);
  double r = t - v.dur;
  // Also keeps a zero release from reaching the division below.
  if (r >= v.release) return 0;
  return level * (1 - r / v.release);
}

std::vector<int16_t> Synthesize(const Recipe& recipe) {
  double length = 0;
  for (const Voice& v : recipe.voices) length = std::max(length, v.start + v.dur + v.release);
  size_t count = static_cast<size_t>(std::ceil(length * recipe.rate));
  std::vector<double> mix(count, 0.0);
  for (const Voice& v : recipe.voices) {
    size_t first = static_cast<size_t>(v.start * recipe.rate);
    double span = v.dur + v.release;
    size_t last = std::min(count, first + static_cast<size_t>(std::ceil(span * recipe.rate)));
    double phase = 0, low = 0;
    // Xorshift never leaves state 0, so seed 0 plays as seed 1.
    uint32_t state = v.seed ? v.seed : 1;
    for (size_t i = first; i < last; ++i) {
      double t = static_cast<double>(i - first) / recipe.rate;
      double s;
      if (v.kind == Voice::Noise) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;  // xorshift32
        double white = static_cast<double>(state) / 4294967295.0 * 2 - 1;
        // A one-pole low-pass: color 0.6 keeps 60% of the last output and adds 40% new noise.
        low = low * v.color + white * (1 - v.color);
        s = low;
      } else {
        double f = v.freq;
        // Equal times give equal pitch ratios: 440 to 880 passes about 622 Hz halfway. The span
        // includes the release.
        if (v.to > 0 && span > 0) f = v.freq * std::pow(v.to / v.freq, std::min(t / span, 1.0));
        // Phase is counted in cycles and accumulated, so a changing frequency bends the wave
        // without jumps.
        phase += f / recipe.rate;
        phase -= std::floor(phase);
        switch (v.wave) {
          case Voice::Square: s = phase < 0.5 ? 1 : -1; break;
          case Voice::Saw: s = 2 * phase - 1; break;
          case Voice::Triangle: s = 1 - 4 * std::fabs(phase - 0.5); break;
          default: s = std::sin(2 * kPi * phase); break;
        }
      }
      mix[i] += s * v.volume * Envelope(v, t);
    }
  }
  std::vector<int16_t> out(count);
  // Overlapping voices can exceed full scale; clamping before the cast limits them instead of
  // overflowing int16_t.
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<int16_t>(std::clamp(mix[i] * recipe.gain, -1.0, 1.0) * 32767);
  return out;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Writes the low byte first, as WAV requires, whatever the host's byte order.
  auto u32 = [&](uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size excludes the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the data
  // header make 36. For 100 samples it is 236.
  u32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(data);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  // Read before fclose, which ends the stream's life. Closing flushes buffered bytes and can fail
  // too, so both results count.
  bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
