#pragma once
// Small helpers the lobby's views share: texts and sprites set through handles that may be
// empty, clicks on any object, and the art keys of a card's element and category.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/enums.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace lobby_view {

void SetText(const engine::Weak<engine::ui::Text>& text, const std::string& value);
// The sprite of an asset key ("UI/Lobby/x.png"); false (and the image left as it was) when
// the key names nothing.
bool SetSprite(const engine::Weak<engine::ui::Image>& image, std::string_view key);
void SetActive(const engine::Weak<engine::GameObject>& object, bool active);
// Runs `action` on every click of the object (the handler lives with the object).
void OnClick(engine::GameObject* object, std::function<void()> action);
// "{0}", "{1}"... of a string-table text replaced by the arguments in order.
std::string FormatArgs(std::string text, const std::vector<std::string>& args);
std::string ElementFrameKey(ElementType element);
std::string CategoryIconKey(CardCategory category, ElementType element);
std::string PortraitKey(std::string_view spriteName);
// A character's name, style or story ("NAME", "STYLE", "DESC") from the string table in the
// current language; the chart's own text when the table has none.
std::string CharacterText(int64_t characterId, std::string_view field, const std::string& chartText);

}  // namespace lobby_view
