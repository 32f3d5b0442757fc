#pragma once
// Art of the board's widgets: card textures through the match's pool (or the asset manager
// when the pool is not up), sprites of the in-match sheet, and the chart's default name.
#include <string>

#include "client/data/records.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/task/task.h"

class BoardArt {
 public:
  static task::Task<engine::render::TexturePtr> Texture(std::string key);
  // A sprite of the in-match sheet; an empty sprite when the sheet or the name is missing.
  static task::Task<engine::render::Sprite> Sprite(std::string name);
  // The name of the card's default (level-0) card, else the card's own name.
  static std::string DefaultCardName(const CardData& card);
  static std::string DefaultCardDesc(const CardData& card);
  // The skill chart's description of a skill, empty when it has none.
  static std::string SkillDesc(int64_t skillId);
};
