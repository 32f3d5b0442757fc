/*
 * Wraps common UI calls so that screens can pass handles that may be null, and fills the sprite
 * sheet that inline text tags draw from.
 */
#include "client/shop/shop_view.h"

#include <vector>

#include "client/framework/UI/pointer_trigger.h"
#include "platform/engine/templates/property_reader.h"

namespace shop_view {

void SetText(engine::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

bool SetSprite(engine::ui::Image* image, std::string_view key) {
  if (!image) return false;
  engine::render::Sprite sprite;
  // Resolved into a local first, so a failed lookup never reaches the image.
  if (!engine::ResolveSprite(key, sprite)) return false;
  image->SetSprite(sprite);
  return true;
}

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// The leading :: in the body picks the framework's global function; without it the call would find
// this one and recurse.
void OnClick(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn) {
  ::OnClick(target, owner, std::move(fn));
}

void InstallTextSprites() {
  // Any sheet already installed is kept, whoever set it.
  if (!engine::ui::Text::DefaultSpriteSheet().empty()) return;
  // Sized for the highest index used, 17. A higher index needs a larger sheet, and slots with no
  // key keep a default sprite.
  std::vector<engine::render::Sprite> sheet(18);
  const std::pair<int, const char*> keys[] = {
      {0, "UI/Lobby/icon_dia.png"},       {1, "UI/Lobby/icon_core.png"},     {7, "UI/Lobby/icon_gold.png"},
      {10, "UI/Shop/grade_legendary.png"}, {11, "UI/Shop/grade_epic.png"},   {12, "UI/Shop/grade_common.png"},
      {13, "UI/Shop/grade_rare.png"},      {15, "UI/Lobby/icon_dia.png"},    {17, "UI/Shop/icon_exchange.png"}};
  for (const auto& [index, key] : keys) engine::ResolveSprite(key, sheet[static_cast<size_t>(index)]);
  engine::ui::Text::SetDefaultSpriteSheet(std::move(sheet));
}

}  // namespace shop_view
