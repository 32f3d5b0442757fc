/*
 * Gives the lobby's views null-tolerant setters and builds their texts and art keys. The setters
 * look up the weak handle on each call and do nothing when it is empty, so callers need no check
 * of their own. The key builders only put strings together; whether an asset exists shows when
 * SetSprite resolves the key.
 */
#include "client/lobby/lobby_view_util.h"

#include "client/framework/UI/pointer_trigger.h"
#include <cctype>

#include "client/data/str_meta.h"
#include "client/data/enum_names.h"
#include "platform/engine/templates/property_reader.h"

namespace lobby_view {

void SetText(const engine::Weak<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.Get()) t->SetText(value);
}

bool SetSprite(const engine::Weak<engine::ui::Image>& image, std::string_view key) {
  auto* img = image.Get();
  if (!img) return false;
  engine::render::Sprite sprite;
  if (!engine::ResolveSprite(key, sprite)) return false;
  img->SetSprite(sprite);
  return true;
}

void SetActive(const engine::Weak<engine::GameObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

void OnClick(engine::GameObject* object, std::function<void()> action) {
  if (!object) return;
  PointerTrigger::On(object)->Click().Connect([action = std::move(action)] { action(); });
}

std::string FormatArgs(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted text; otherwise an argument containing its own mark,
    // such as "{0}" for argument 0, would be replaced forever. "{0} ({1}/{2})" with "Full", "2"
    // and "3" becomes "Full (2/3)".
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

std::string ElementFrameKey(ElementType element) {
  switch (element) {
    case ElementType::Fire: return "UI/Lobby/tile_fire.png";
    case ElementType::Earth: return "UI/Lobby/tile_earth.png";
    case ElementType::Water: return "UI/Lobby/tile_water.png";
    case ElementType::Light: return "UI/Lobby/tile_light.png";
    case ElementType::Dark: return "UI/Lobby/tile_dark.png";
    default: return "UI/Lobby/tile_none.png";
  }
}

std::string CategoryIconKey(CardCategory category, ElementType element) {
  // An element card shows its element's own glyph.
  if (category == CardCategory::Element && element != ElementType::None) {
    std::string name(EnumName(element));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "UI/Lobby/icon_element_" + name + ".png";
  }
  std::string name(EnumName(category));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // An empty or "none" name falls back to "UI/Lobby/icon_element.png", so the key always has a
  // name part.
  return "UI/Lobby/icon_" + (name.empty() || name == "none" ? std::string("element") : name) + ".png";
}

std::string CharacterText(int64_t characterId, std::string_view field, const std::string& chartText) {
  // Character 12 with field "NAME" looks up "12_NAME".
  const std::string id = std::to_string(characterId) + "_" + std::string(field);
  return StrMeta::Has(id) ? StrMeta::Get(id) : chartText;
}

std::string PortraitKey(std::string_view spriteName) { return "UI/Lobby/portrait_" + std::string(spriteName) + ".png"; }

}  // namespace lobby_view
