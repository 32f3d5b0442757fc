#include "platform/engine/render/dissolve.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::render {
namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Lattice(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffff) / 65535.f; }

// Smooth value noise at a point in cell units.
float ValueNoise(float x, float y, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(x0, y0, seed), b = Lattice(x0 + 1, y0, seed);
  const float c = Lattice(x0, y0 + 1, seed), d = Lattice(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

struct Entry {
  std::weak_ptr<Texture> source;
  int width = 0, height = 0;
  std::vector<uint16_t> noise;  // per pixel, evenly spread over 0..65535
  TexturePtr out;
  int step = -1;
  Color edge;
};

std::unordered_map<const Texture*, Entry>& Cache() {
  static auto* cache = new std::unordered_map<const Texture*, Entry>;
  return *cache;
}

// Patches about a seventh of the picture's longer side, with two finer layers for ragged rims;
// then each value is replaced by its rank, so the values are spread evenly.
std::vector<uint16_t> MakeNoise(int w, int h) {
  const float cell = std::max(8.f, static_cast<float>(std::max(w, h)) / 7.f);
  constexpr int kBins = 4096;
  std::vector<uint16_t> raw(static_cast<size_t>(w) * h);
  std::vector<uint32_t> histogram(kBins, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = static_cast<float>(x) / cell, v = static_cast<float>(y) / cell;
      const float n = 0.6f * ValueNoise(u, v, 1) + 0.28f * ValueNoise(u * 2.3f, v * 2.3f, 2) +
                      0.12f * ValueNoise(u * 5.1f, v * 5.1f, 3);
      const int bin = std::clamp(static_cast<int>(n * kBins), 0, kBins - 1);
      raw[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(bin);
      ++histogram[static_cast<size_t>(bin)];
    }
  std::vector<uint16_t> rank(kBins);
  const double total = static_cast<double>(raw.size());
  uint64_t below = 0;
  for (int b = 0; b < kBins; ++b) {
    // The middle of the bin's share, so values stay inside [0, 1).
    rank[static_cast<size_t>(b)] = static_cast<uint16_t>(std::min(65535.0, (below + histogram[static_cast<size_t>(b)] * 0.5) / total * 65536.0));
    below += histogram[static_cast<size_t>(b)];
  }
  for (uint16_t& r : raw) r = rank[r];
  return raw;
}

Entry* EntryFor(const TexturePtr& source) {
  auto& cache = Cache();
  auto it = cache.find(source.get());
  // Over the pixels the source holds, which are made sharper when it is drawn larger.
  const SDL_Surface* pixels = source->Surface();
  if (!pixels) return nullptr;
  if (it != cache.end() && (it->second.source.expired() || it->second.source.lock() != source ||
                            it->second.width != pixels->w || it->second.height != pixels->h))
    cache.erase(it), it = cache.end();
  if (it != cache.end()) return &it->second;
  // Copies of pictures that are gone leave with the next new one.
  for (auto i = cache.begin(); i != cache.end();) i = i->second.source.expired() ? cache.erase(i) : std::next(i);
  Entry e;
  e.source = source;
  e.width = pixels->w;
  e.height = pixels->h;
  e.noise = MakeNoise(e.width, e.height);
  std::vector<uint8_t> clear(static_cast<size_t>(e.width) * e.height * 4, 0);
  e.out = Texture::FromPixels(e.width, e.height, clear.data(), source->Name() + "#dissolve");
  if (!e.out) return nullptr;
  return &cache.emplace(source.get(), std::move(e)).first->second;
}

uint8_t Mix(uint8_t a, float b, float t) {
  return static_cast<uint8_t>(std::clamp(static_cast<float>(a) + (b * 255.f - static_cast<float>(a)) * t, 0.f, 255.f));
}

void Draw(Entry& e, const Texture& source, float kept, const DissolveLook& look) {
  const SDL_Surface* from = source.Surface();
  SDL_Surface* to = e.out->Surface();
  const float edge = std::max(look.edgeWidth, 1e-4f);
  for (int y = 0; y < e.height; ++y) {
    const uint8_t* src = static_cast<const uint8_t*>(from->pixels) + y * from->pitch;
    uint8_t* dst = static_cast<uint8_t*>(to->pixels) + y * to->pitch;
    for (int x = 0; x < e.width; ++x, src += 4, dst += 4) {
      const float n = e.noise[static_cast<size_t>(y) * e.width + x] / 65536.f;
      if (n >= kept) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
        continue;
      }
      // Under the cut by less than the edge's width: the glowing rim, hottest at the cut.
      const float t = n > kept - edge ? 1 - (kept - n) / edge : 0;
      dst[0] = Mix(src[0], look.edge.r, t);
      dst[1] = Mix(src[1], look.edge.g, t);
      dst[2] = Mix(src[2], look.edge.b, t);
      dst[3] = src[3];
    }
  }
  e.out->MarkDirty();
}

}  // namespace

float DissolveNoiseAt(const Texture& source, int x, int y) {
  auto it = Cache().find(&source);
  if (it == Cache().end() || x < 0 || y < 0 || x >= it->second.width || y >= it->second.height) return 0;
  return it->second.noise[static_cast<size_t>(y) * it->second.width + x] / 65536.f;
}

TexturePtr DissolvedTexture(const TexturePtr& source, const DissolveLook& look) {
  if (!source || !source->Surface() || source->Width() <= 0 || source->Height() <= 0) return nullptr;
  const float kept = std::clamp(look.kept, 0.f, 1.f);
  if (kept >= 1) return source;
  Entry* e = EntryFor(source);
  if (!e) return nullptr;
  // Redrawn at steps of the kept fraction, and when the rim's colour changes.
  const int step = static_cast<int>(std::ceil(kept * kDissolveSteps));
  const bool sameEdge = e->edge.r == look.edge.r && e->edge.g == look.edge.g && e->edge.b == look.edge.b;
  if (step != e->step || !sameEdge) {
    e->step = step;
    e->edge = look.edge;
    Draw(*e, *source, static_cast<float>(step) / kDissolveSteps, look);
  }
  return e->out;
}

void ClearDissolveCache() { Cache().clear(); }
size_t DissolveCacheSize() { return Cache().size(); }

}  // namespace engine::render
