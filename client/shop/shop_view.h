#pragma once
// Small helpers of the shop's screens: texts and sprites set through handles that may be empty,
// children found by name, clicks bound for the life of a component, and the text sprite sheet
// behind the currency tags.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace shop_view {

void SetText(engine::ui::Text* text, const std::string& value);
// The sprite of an asset key ("UI/Shop/x.png"); false (the image left as it was) when the key
// names nothing.
bool SetSprite(engine::ui::Image* image, std::string_view key);
void SetActive(engine::GameObject* object, bool active);
// A descendant by name ("txt_Name", searched through the subtree) or by path ("Card/txt_Name").
template <class T>
T* Child(engine::GameObject* parent, std::string_view path) {
  engine::GameObject* o = !parent ? nullptr : path.find('/') == std::string_view::npos ? parent->FindDeep(path) : parent->Find(path);
  return o ? o->GetComponent<T>() : nullptr;
}
// Runs `fn` on each click of `target` while `owner` lives.
void OnClick(engine::GameObject* target, const engine::Component* owner, std::function<void()> fn);
// The inline sprites of "<sprite=N>": 0 dia, 1 core, 7 gold, 10..13 the grades, 17 the
// exchange mark. Installed as the default sheet once.
void InstallTextSprites();

}  // namespace shop_view
