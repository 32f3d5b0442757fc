/*
 * Checks that a StringMetaComponent writes the string for its Id into the Text beside it once a
 * table is loaded, and again when the language changes. Frames are stepped by hand, which shows
 * what happens in a frame and what happens at once.
 */
#include "client/data/string_meta_component.h"

#include <gtest/gtest.h>

#include "client/data/str_meta.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace {

TEST(StringMetaComponentTest, WaitsForTableThenFollowsLanguageWithinTheFrame) {
  engine::Engine engine{std::make_shared<engine::SteppedClock>()};
  StrMeta::resourceLoader = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  StrMeta::Init();  // no table yet
  StrMeta::SetLang(10);
  auto* object = engine::GameObject::Create("Label");
  auto* text = object->AddComponent<engine::ui::Text>();
  auto* binding = object->AddComponent<StringMetaComponent>();
  // Lower case on purpose: the table has CONFIRM, and the component finds it although StrMeta::Get
  // itself is exact.
  binding->Id = "confirm";
  text->SetText("placeholder");
  engine.Step(2, 0.016);
  // Without a table the existing text stays, rather than turning into "No Data".
  EXPECT_EQ(text->GetText(), "placeholder");

  StrMeta::resourceLoader = [](std::string_view) -> std::optional<std::string> {
    return std::string("num\tkor\teng\nCONFIRM\t확인\tOK");
  };
  StrMeta::Init();
  engine.Step(1, 0.016);
  EXPECT_EQ(text->GetText(), "OK");
  StrMeta::SetLang(23);  // seen before the next frame begins
  // No Step lies between the two lines, so SetLang itself must have updated the text.
  EXPECT_EQ(text->GetText(), "확인");

  engine::GameObject::Destroy(object);
  // The step lets the destruction finish before the language changes again.
  engine.Step(1, 0.016);
  StrMeta::SetLang(10);  // a destroyed binding hears nothing more
  // These are static and would otherwise carry over into later tests.
  StrMeta::resourceLoader = nullptr;
  StrMeta::SetLang(0);
}

}  // namespace
