/*
 * Looks up textures, sprites and chart texts for the board's widgets. Nothing is kept here: each
 * call asks the pool, resource manager or charts as they stand at that moment, and text lookups
 * fall back when a chart is not loaded.
 */
#include "client/board/hand/board_art.h"

#include "client/data/card_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "client/data/skill_meta_data.h"
#include "client/framework/assets/g_resource_manager.h"
#include "client/framework/assets/object_pool.h"
#include "client/framework/facade_manager.h"
#include "client/data/const.h"

task::Task<engine::render::TexturePtr> BoardArt::Texture(std::string key) {
  if (ObjectPool* pool = ObjectPool::instance.Get()) co_return co_await pool->GetTexture(std::move(key));
  co_return co_await GResourceManager::LoadAssetAsync<engine::render::TexturePtr>(std::move(key), true);
}

task::Task<engine::render::Sprite> BoardArt::Sprite(std::string name) {
  co_return co_await GResourceManager::GetSprite(std::string(Const::INGAME_SHEET), std::move(name));
}

namespace {
// Null while the card chart is not loaded, which sends both callers to the card's own text.
const CardData* DefaultOf(const CardData& card) {
  if (!FacadeManager::Meta || !FacadeManager::Meta->Card) return nullptr;
  return FacadeManager::Meta->Card->GetDefaultCard(card.num);
}
}  // namespace

std::string BoardArt::DefaultCardName(const CardData& card) {
  const CardData* d = DefaultOf(card);
  return d && !d->name.empty() ? d->name : card.name;
}

// Unlike the name, an empty default description is returned as it is.
std::string BoardArt::DefaultCardDesc(const CardData& card) {
  const CardData* d = DefaultOf(card);
  return d ? d->desc : card.desc;
}

std::string BoardArt::SkillDesc(int64_t skillId) {
  if (!FacadeManager::Meta || !FacadeManager::Meta->Skill) return {};
  const SkillData* s = FacadeManager::Meta->Skill->Get(skillId);
  return s ? s->desc : std::string();
}
