/*
 * Drives buttons, toggles, sliders and input fields through simulated pointer and text input, and
 * checks their values and the events they raise. Pointer tests press and release at screen points
 * worked out from the boxes they lay out; typed text goes through the shared text input, which
 * passes it to the focused field. Listeners record what they receive, so the tests can check how
 * often an event fires as well as the final state. The signal class behind those events is tested
 * first, on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/text.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/input_field.h"
#include "platform/engine/widgets/signal.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/toggle.h"
#include "tests/platform/engine/input/ui_fixture.h"

using engine::GameObject;
using engine::Vec2;
using namespace engine::widgets;

namespace {

class ControlsTest : public uitest::UiFixture {};

TEST(SignalTest, ListenersChangedDuringAnEmitTakeEffectAfterIt) {
  engine::Signal<int> s;
  std::vector<std::string> calls;
  // Declared before the first listener, which captures it by reference and reads the id assigned
  // further down.
  engine::Signal<int>::Id second = 0;
  s.Connect([&](int) {
    calls.push_back("first");
    s.Connect([&](int) { calls.push_back("added"); });
    // A removal counts at once: the second listener has not run yet in this emit and is skipped.
    // An added one waits for the next emit.
    s.Disconnect(second);
  });
  second = s.Connect([&](int) { calls.push_back("second"); });
  s.Emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  s.Emit(2);
  // This emit adds yet another listener, which waits in turn, so "added" appears once.
  // Disconnecting the same id again changes nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractableAlongItsGroups) {
  GameObject* panel = Box("panel", {540, 960}, {800, 800});
  // A child's centre is measured from its parent's lower left corner. The panel starts at (140,
  // 560), so the button lies at (540, 960), where the clicks land.
  GameObject* go = ImageBox("button", {400, 400}, {200, 100}, panel);
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->OnClick().Connect([&] { ++clicks; });
  auto click = [&] { Down({540, 960}), Up({540, 960}); };
  click();
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  click();
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  // The button's own flag is on again, so the group on its parent is what blocks the click.
  // IsInteractable reports both combined.
  panel->AddComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
  click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(ControlsTest, ButtonTintMultipliesTheGraphicsOwnColour) {
  GameObject* go = ImageBox("button", {540, 960}, {200, 100});
  auto* img = go->GetComponent<engine::ui::Image>();
  img->SetColor({1, 0, 0, 1});
  auto* button = go->AddComponent<Button>();
  button->SetTransition(Selectable::Transition::ColorTint);
  button->Colors().pressed = {0.5f, 0.5f, 0.5f, 1};
  Down({540, 960});
  // Pressed tint times base colour: 0.5 * 1. Releasing must restore the base exactly, or repeated
  // clicks would darken the image.
  EXPECT_FLOAT_EQ(img->GetColor().r, 0.5f);
  Up({540, 960});
  EXPECT_FLOAT_EQ(img->GetColor().r, 1.f);
  img->SetColor({0, 1, 0, 1});  // other code recolours: that is the new base
  Down({540, 960});
  EXPECT_FLOAT_EQ(img->GetColor().g, 0.5f);
  // The tint is now taken from green; any red left would mean the old base was still in use.
  EXPECT_FLOAT_EQ(img->GetColor().r, 0.f);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOnAndRefusesSwitchOffUnlessAllowed) {
  auto* group = Box("group", {540, 960}, {900, 200})->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    // The group's left edge is at x 90, so the centres 150, 450 and 750 fall at 240, 540 and 840
    // on screen, the points clicked below.
    GameObject* go = ImageBox("t" + std::to_string(i), {150.f + 300 * i, 100}, {200, 200}, group->Owner());
    auto* toggle = go->AddComponent<Toggle>();
    toggle->SetGroup(group);
    // The index is captured by value because the loop variable is gone when the listener runs.
    toggle->OnValueChanged().Connect([&changes, i](bool) { ++changes[i]; });
    t.push_back(toggle);
  }
  Step();  // the group's Start turns the first one on: none was on and switching off is not allowed
  EXPECT_TRUE(t[0]->IsOn());

  t[2]->SetIsOn(true);
  EXPECT_FALSE(t[0]->IsOn());
  EXPECT_TRUE(t[2]->IsOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);

  // Clicking the toggle that is on leaves it on.
  Down({840, 960}), Up({840, 960});
  EXPECT_TRUE(t[2]->IsOn());

  group->SetAllowSwitchOff(true);
  Down({840, 960}), Up({840, 960});
  EXPECT_FALSE(t[2]->IsOn());
  EXPECT_FALSE(group->AnyTogglesOn());

  // A clicked toggle turns on and the previous one reports turning off.
  t[1]->SetIsOn(true);
  // Clears the counts left by the steps above, so that what follows measures one click alone.
  changes.assign(3, 0);
  Down({240, 960}), Up({240, 960});
  EXPECT_TRUE(t[0]->IsOn());
  EXPECT_FALSE(t[1]->IsOn());
  // One event for the toggle turning on, one for the toggle it replaces, and none for the one that
  // stayed off.
  EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));

  // A destroyed toggle leaves its group.
  GameObject::Destroy(t[0]->Owner());
  Step();
  EXPECT_EQ(group->Toggles().size(), 2u);
}

TEST_F(ControlsTest, SliderClampsAtOnceSoMinimumMaximumValueIsTheOrder) {
  GameObject* go = ImageBox("slider", {540, 960}, {400, 40});
  GameObject* area = Box("area", {200, 20}, {400, 40}, go);
  GameObject* fill = Box("Fill", {200, 20}, {0, 0}, area);
  auto* s = go->AddComponent<Slider>();
  s->SetFillRect(fill);
  std::vector<float> seen;
  s->OnValueChanged().Connect([&](float v) { seen.push_back(v); });

  s->SetValue(50);  // the maximum is still 1: cut to 1
  s->SetMaxValue(100);
  // The value was cut when it was set, and raising the maximum later does not bring 50 back.
  EXPECT_EQ(s->Value(), 1);

  s->SetMinValue(0);
  s->SetMaxValue(200);
  s->SetValue(50);
  EXPECT_EQ(s->Value(), 50);
  // The fill's right anchor is the value's share of the range: (50 - 0) / (200 - 0) = 0.25.
  EXPECT_FLOAT_EQ(fill->GetTransform().AnchorMax().x, 0.25f);

  s->SetMaxValue(20);  // a smaller maximum cuts the value
  EXPECT_EQ(s->Value(), 20);
  // Listeners hear real changes of the value, including the cut by a smaller maximum. Range
  // changes that leave the value alone add nothing.
  EXPECT_EQ(seen, (std::vector<float>{1, 50, 20}));

  s->SetWholeNumbers(true);
  s->SetValue(7.6f);
  EXPECT_EQ(s->Value(), 8);

  // Dragging along the track sets the value from the pointer.
  s->SetMaxValue(100);
  // The track starts at x 340 and is 400 wide, so 100 along it is a quarter of 0..100, and the
  // later 300 gives 75.
  Down({340 + 100, 960});
  EXPECT_EQ(s->Value(), 25);
  Move({340 + 300, 960});
  Move({340 + 300, 960});
  Up({340 + 300, 960});
  EXPECT_EQ(s->Value(), 75);
}

class InputFieldTest : public uitest::UiFixture {
 protected:
  // The base SetUp runs before the boxes are created. The field then needs both its text and its
  // placeholder attached before a test uses it.
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* go = ImageBox("field", {540, 960}, {600, 100});
    text = Box("Text", {300, 50}, {600, 100}, go)->AddComponent<engine::ui::Text>();
    placeholder = Box("Placeholder", {300, 50}, {600, 100}, go);
    field = go->AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
  }
  // Commits finished text through the shared input, as the platform would; it reaches a field just
  // while that field has focus.
  void Type(std::string_view s) { engine::input::TextInput::Get().Commit(s); }
  InputField* field = nullptr;
  engine::ui::Text* text = nullptr;
  GameObject* placeholder = nullptr;
};

TEST_F(InputFieldTest, TakesHangulUpToTheLimitInCharactersAfterAClick) {
  bool platform_on = false;
  // Records whether the platform's text input is wanted: on once the field gains focus, off when
  // editing ends.
  engine::input::TextInput::Get().SetPlatformHook([&](bool on) { platform_on = on; });
  field->SetCharacterLimit(4);
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->GetText(), "");
  Down({540, 960}), Up({540, 960});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(platform_on);

  engine::input::TextInput::Get().Compose("한");
  EXPECT_EQ(text->GetText(), "한");  // shown while composing, not yet part of the value
  EXPECT_EQ(field->GetText(), "");
  EXPECT_FALSE(placeholder->ActiveSelf());
  Type("한글");
  // The commit before this replaced the composed syllable rather than adding to it. Two places of
  // the limit remain, so "ab" fits and the rest is dropped.
  Type("ab<b>");
  EXPECT_EQ(field->GetText(), "한글ab");  // four characters, eight bytes
  EXPECT_FALSE(text->RichText());       // typed text is never markup

  std::string ended;
  field->OnEndEdit().Connect([&](const std::string& s) { ended = s; });
  engine::input::TextInput::Get().Key(engine::input::EditKey::Backspace);
  // Enter ends editing: it reports the value, from which Backspace took one character, and gives
  // up focus.
  engine::input::TextInput::Get().Key(engine::input::EditKey::Enter);
  EXPECT_EQ(ended, "한글a");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(platform_on);

  Type("\xff\xfe");  // invalid UTF-8 from the platform is dropped where it enters
  EXPECT_EQ(field->GetText(), "한글a");
}

TEST_F(InputFieldTest, ContentTypesFilterCharacters) {
  struct Case {
    InputField::ContentType type;
    std::string in, out;
  };
  const Case cases[] = {
      {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
      {InputField::ContentType::DecimalNumber, "1.2.3", "1.23"},
      {InputField::ContentType::Pin, "12a34", "1234"},
      {InputField::ContentType::Alphanumeric, "ab 12_가", "ab12가"},
      {InputField::ContentType::Standard, "a\tb", "ab"},
  };
  for (const auto& c : cases) {
    // The type comes first because it filters the text set next. For whole numbers a minus counts
    // at the start alone, so "-12-3a4" becomes "-1234"; decimals keep the first point.
    field->SetContentType(c.type);
    field->SetText(c.in);
    EXPECT_EQ(field->GetText(), c.out) << c.in;
  }
  field->SetContentType(InputField::ContentType::Password);
  field->SetText("비밀12");
  // One star per character, not per byte: two Hangul syllables and two digits give four.
  EXPECT_EQ(text->GetText(), "****");
  field->SetText("");
  EXPECT_TRUE(placeholder->ActiveSelf());
}

}  // namespace
