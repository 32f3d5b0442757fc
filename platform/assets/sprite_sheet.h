#pragma once
// A sprite sheet: one image and a table of named rects over it.
//
// The table lives next to the image as <image key without extension>.sheet.json, e.g.
// content/assets/UI/Ingame/ingame_sheet.sheet.json for the key "UI/Ingame/ingame_sheet.png":
//   { "image": "ingame_sheet.svg",          (optional: default, the key's own file)
//     "pixelsPerUnit": 100,                  (optional)
//     "sprites": [ { "name": "ingame_icon80_core", "rect": [x, y, w, h],
//                    "border": [left, bottom, right, top] } ] }   (border optional: 9-slice)
// Rects are in image pixels from the top-left corner. Names are case-sensitive; when a
// name appears twice the first entry wins (the second is logged). An image without a table
// is a sheet of one sprite named after the file (without extension).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/sprite.h"

namespace assets {

struct SpriteSheet {
  std::string key;
  engine::render::TexturePtr texture;
  std::vector<engine::render::Sprite> sprites;  // table order, duplicates dropped
  std::map<std::string, size_t, std::less<>> index;

  const engine::render::Sprite* Find(std::string_view name) const {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &sprites[it->second];
  }
};
using SpriteSheetPtr = std::shared_ptr<const SpriteSheet>;

// Builds a sheet from its table text over a loaded texture. nullptr (logged) when the table
// is not valid JSON or not an object; bad entries are logged and skipped.
SpriteSheetPtr ParseSpriteSheet(std::string_view table_json, engine::render::TexturePtr texture, std::string key);
// The sheet of an image without a table: one sprite, the whole image.
SpriteSheetPtr SingleSpriteSheet(engine::render::TexturePtr texture, std::string key);

}  // namespace assets
