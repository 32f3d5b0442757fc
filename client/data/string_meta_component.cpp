/*
 * Polls until the string table reports loaded, then follows the language through a single
 * subscription that rewrites the object's text.
 */
#include "client/data/string_meta_component.h"

#include <cctype>

#include "client/data/const.h"
#include "client/data/debugb.h"
#include "client/data/str_meta.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

void StringMetaComponent::Update() {
  if (bound_ || !StrMeta::IsLoaded()) return;
  bound_ = true;
  // The current language arrives on subscribing, so this also sets the first text; bound_ keeps
  // later frames from subscribing again.
  subscription_ = StrMeta::ObservingLang().Subscribe([this](const int32_t&) { LanguageUpdate(); });
}

void StringMetaComponent::LanguageUpdate() {
  std::string id = Id;
  // toupper is undefined for negative char values, hence the unsigned char step.
  for (auto& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto* text = Owner() ? Owner()->GetComponent<engine::ui::Text>() : nullptr;
  if (!text) {
    Debugb::Warn("[Localization] Err Text ID : " + Id);
    return;
  }
  text->SetText(Const::ConvertTextArea(StrMeta::Get(id)));
}
