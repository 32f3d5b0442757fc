#pragma once
// The noise dissolve of a picture: each pixel carries a fixed noise value, and as the kept
// fraction falls the pixels whose value lies above it are cut away, so the picture breaks up
// in ragged patches instead of fading; the pixels next in line glow in an edge colour. The
// dissolved picture is drawn on the CPU from the source's pixels and kept per source, redrawn
// only when the kept fraction has moved by a step.
#include <cstdint>

#include "platform/engine/math.h"
#include "platform/engine/render/texture.h"

namespace engine::render {

struct DissolveLook {
  float kept = 1;        // 1: the whole picture, 0: nothing
  Color edge = Color::White();
  float edgeWidth = 0.07f;  // of the noise range, just under the cut
};

// Steps of the kept fraction between two redraws.
inline constexpr int kDissolveSteps = 96;

// The dissolved copy of `source`; the source itself at kept 1; nullptr when the source has no
// CPU pixels (a render target) and cannot be dissolved this way.
TexturePtr DissolvedTexture(const TexturePtr& source, const DissolveLook& look);
// The noise value of a pixel, in [0, 1), spread evenly over the picture (as many pixels under
// 0.3 as 30 % of them), so the cut grows at an even pace.
float DissolveNoiseAt(const Texture& source, int x, int y);
// Forgets every cached copy (scene ends, tests).
void ClearDissolveCache();
size_t DissolveCacheSize();

}  // namespace engine::render
