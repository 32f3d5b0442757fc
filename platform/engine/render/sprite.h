#pragma once
// A sprite: a rectangle of a shared texture. Sprite sheets (built by the assets library) hand
// out many sprites over one texture. Value type; copying shares the texture.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/render/texture.h"

namespace engine::render {

// 9-slice border in source pixels, measured inward from each edge.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  TexturePtr texture;
  // Source rect in texture pixels, origin at the texture's top-left corner (as in image files).
  // A zero-sized rect means the whole texture.
  Rect rect;
  float pixels_per_unit = 100;
  std::optional<SpriteBorder> border;  // set for sliced sprites
  std::string name;

  bool Valid() const { return texture != nullptr; }
  // The effective source rect (the whole texture when rect is empty).
  Rect SourceRect() const {
    if ((rect.w <= 0 || rect.h <= 0) && texture)
      return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return rect;
  }
  // Native size in pixels (what "set native size" and preserve-aspect use).
  Vec2 PixelSize() const {
    Rect r = SourceRect();
    return {r.w, r.h};
  }

  // A sprite showing a whole texture.
  static Sprite FromTexture(TexturePtr texture, std::string name = {});
};

}  // namespace engine::render
