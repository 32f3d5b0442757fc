/*
 * Builds shared, read-only sprite sheets, either from a JSON table of named rects or as one sprite
 * over a whole image. Both ways fill the sprite vector and the name index together, so each index
 * entry is the position of its sprite. A bad entry in a table costs only that entry.
 */
#include "platform/assets/sprite_sheet.h"

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace assets {

using engine::render::Sprite;

namespace {
// Demands an array of exactly n numbers. On false, out may be partly written, so callers read it
// only after true.
bool Numbers(const nlohmann::json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// "UI/Ingame/ingame_sheet.png" gives "ingame_sheet". Without a slash, npos + 1 wraps to 0 and the
// whole key is used.
std::string Stem(const std::string& key) {
  std::string name = key.substr(key.rfind('/') + 1);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

SpriteSheetPtr SingleSpriteSheet(engine::render::TexturePtr texture, std::string key) {
  if (!texture) return nullptr;
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->key = std::move(key);
  sheet->texture = texture;
  sheet->sprites.push_back(Sprite::FromTexture(texture, Stem(sheet->key)));
  sheet->index[sheet->sprites[0].name] = 0;
  return sheet;
}

SpriteSheetPtr ParseSpriteSheet(std::string_view text, engine::render::TexturePtr texture, std::string key) {
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    slog::Warn("[assets] sheet table of " + key + " is not a JSON object");
    return nullptr;
  }
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->key = std::move(key);
  sheet->texture = texture;
  float ppu = 100;
  if (auto it = j.find("pixelsPerUnit"); it != j.end() && it->is_number() && it->get<float>() > 0) ppu = it->get<float>();
  const float tw = texture ? static_cast<float>(texture->Width()) : 0;
  const float th = texture ? static_cast<float>(texture->Height()) : 0;
  auto list = j.find("sprites");
  // Unlike unparsable text, this gives an empty sheet, in which Find returns nullptr for every
  // name.
  if (list == j.end() || !list->is_array()) {
    slog::Warn("[assets] sheet table of " + sheet->key + " has no 'sprites' list");
    return sheet;
  }
  for (const auto& e : *list) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      slog::Warn("[assets] " + sheet->key + ": sprite entry without a name skipped");
      continue;
    }
    const std::string name = e["name"].get<std::string>();
    float r[4];
    // Numbers must succeed before r is read. The half pixel absorbs rounding: on a 256 wide
    // texture a right edge of 256.5 passes and 257 fails. Without a texture the far edges go
    // unchecked.
    if (!e.contains("rect") || !Numbers(e["rect"], 4, r) || r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 ||
        (texture && (r[0] + r[2] > tw + 0.5f || r[1] + r[3] > th + 0.5f))) {
      slog::Warn("[assets] " + sheet->key + ": sprite '" + name + "' has a bad rect; skipped");
      continue;
    }
    if (sheet->index.count(name)) {
      slog::Warn("[assets] " + sheet->key + ": sprite '" + name + "' appears again; the first one is kept");
      continue;
    }
    Sprite s;
    s.texture = texture;
    s.rect = {r[0], r[1], r[2], r[3]};
    s.pixels_per_unit = ppu;
    s.name = name;
    float b[4];
    if (e.contains("border") && Numbers(e["border"], 4, b)) s.border = engine::render::SpriteBorder{b[0], b[1], b[2], b[3]};
    // Taken before push_back, when the size equals the new sprite's position.
    sheet->index[name] = sheet->sprites.size();
    sheet->sprites.push_back(std::move(s));
  }
  return sheet;
}

}  // namespace assets
