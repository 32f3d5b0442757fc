#pragma once
// A one-line (or multi-line) text entry. A click focuses it and starts the platform's text
// input; committed text (UTF-8, Hangul included) is filtered by the content type and cut at
// the character limit, counted in characters, not bytes. The IME's composition is shown
// after the text until it is committed. Enter ends the edit (OnSubmit, OnEndEdit) on a
// single-line field; Escape and losing focus end it too.
#include <string>

#include "platform/engine/input/text_input.h"
#include "platform/engine/widgets/selectable.h"
#include "platform/engine/widgets/signal.h"

namespace engine {
class ComponentRegistry;
}
namespace engine::ui {
class Text;
}

namespace engine::widgets {

class InputField : public Selectable, public input::PointerClickHandler, public input::TextInputReceiver {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
  const char* TypeName() const override { return "InputField"; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { Assign(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }
  int CharacterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);  // 0: none
  ContentType GetContentType() const { return content_type_; }
  void SetContentType(ContentType t);
  bool MultiLine() const { return multi_line_; }
  void SetMultiLine(bool on) { multi_line_ = on; }
  bool IsFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  ui::Text* TextComponent() const;
  void SetTextComponent(ui::Text* t);
  GameObject* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(GameObject* p);

  Signal<const std::string&>& OnValueChanged() { return on_value_changed_; }
  Signal<const std::string&>& OnEndEdit() { return on_end_edit_; }
  Signal<const std::string&>& OnSubmit() { return on_submit_; }

  // Whether a character may enter a field of this type at this position of `text`.
  static bool Accepts(ContentType type, char32_t c, const std::u32string& text, size_t pos);

  void OnPointerClick(input::PointerEventData& e) override;
  void OnTextCommit(std::string_view utf8) override;
  void OnTextCompose(std::string_view utf8) override;
  void OnEditKey(input::EditKey key) override;
  void OnFocusLost() override;

  static void RegisterType(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Assign(std::string text, bool notify);
  void Insert(std::u32string_view chars);
  void Refresh();

  std::string text_;
  std::u32string chars_;
  size_t caret_ = 0;  // in characters
  std::string composition_;
  int limit_ = 0;
  ContentType content_type_ = ContentType::Standard;
  bool multi_line_ = false;
  bool editing_ = false;
  Weak<ui::Text> text_component_;
  Weak<GameObject> placeholder_;
  Signal<const std::string&> on_value_changed_, on_end_edit_, on_submit_;
};

}  // namespace engine::widgets
