/*
 * Builds a sprite covering a whole texture, whose size must be read before the pointer is moved
 * away.
 */
#include "platform/engine/render/sprite.h"

namespace engine::render {

Sprite Sprite::FromTexture(TexturePtr texture, std::string name) {
  Sprite s;
  if (texture) s.rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  s.texture = std::move(texture);
  s.name = std::move(name);
  return s;
}

}  // namespace engine::render
