/*
 * Edits text as an array of code points with a caret, and rebuilds the UTF-8 string from it after
 * every change. Text set from code and text typed by the player go through the same per-character
 * filter. Each change updates the characters, the string and the caret, then the label, and only
 * then notifies, so listeners see a consistent field. Focus is shared with the global TextInput,
 * and an edit ends through OnFocusLost whichever way it was closed.
 */
#include "platform/engine/widgets/input_field.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace engine::widgets {

using input::DecodeUtf8;
using input::EncodeUtf8;

namespace {
bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}
}  // namespace

// `text` is the content before `c` goes in and `pos` is where it would go. Newline passes the
// first check, but only Standard and Password accept it below, so the other types stay on one line
// even with multi-line on.
bool InputField::Accepts(ContentType type, char32_t c, const std::u32string& text, size_t pos) {
  if (c < 0x20 && c != '\n') return false;  // control characters never enter a field
  if (c == 0x7F) return false;
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Pin:
      return IsAsciiDigit(c);
    case ContentType::IntegerNumber:
      return IsAsciiDigit(c) || (c == '-' && pos == 0 && text.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
      // A lone "-" or "." passes while the player is typing, so listeners must cope with text that
      // does not parse as a number.
      if (IsAsciiDigit(c)) return true;
      if (c == '-') return pos == 0 && text.find(U'-') == std::u32string::npos;
      if (c == '.') return text.find(U'.') == std::u32string::npos;
      return false;
    case ContentType::Alphanumeric:
      return IsAsciiDigit(c) || IsAsciiLetter(c) || IsHangul(c);
    case ContentType::Name:
      return IsAsciiLetter(c) || IsHangul(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
      return IsAsciiDigit(c) || IsAsciiLetter(c) || (c < 0x80 && std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos);
  }
  return false;
}

void InputField::SetCharacterLimit(int limit) {
  limit_ = limit < 0 ? 0 : limit;
  // Runs the current text through the filter again, so a lower limit cuts it at once; listeners
  // hear of it only if something was lost.
  Assign(text_, true);
}

void InputField::SetContentType(ContentType t) {
  content_type_ = t;
  Assign(text_, true);
}

void InputField::Assign(std::string text, bool notify) {
  std::u32string in = DecodeUtf8(text);
  std::u32string out;
  // Each character is judged against what has been kept so far, not the raw input: as a decimal,
  // "1.2.3" becomes "1.23". Rejected characters do not use up the limit.
  for (char32_t c : in) {
    if (limit_ > 0 && out.size() >= static_cast<size_t>(limit_)) break;
    if (c == '\n' && !multi_line_) continue;
    if (Accepts(content_type_, c, out, out.size())) out.push_back(c);
  }
  std::string encoded = EncodeUtf8(out);
  chars_ = std::move(out);
  caret_ = chars_.size();
  // Has to be compared before `encoded` is moved into text_.
  const bool changed = encoded != text_;
  text_ = std::move(encoded);
  Refresh();
  if (changed && notify) on_value_changed_.Emit(text_);
}

// Filters at the caret and notifies once for the whole run, or not at all when every character is
// refused.
void InputField::Insert(std::u32string_view chars) {
  bool changed = false;
  for (char32_t c : chars) {
    if (limit_ > 0 && chars_.size() >= static_cast<size_t>(limit_)) break;
    if (c == '\n' && !multi_line_) continue;
    if (!Accepts(content_type_, c, chars_, caret_)) continue;
    chars_.insert(chars_.begin() + caret_, c);
    ++caret_;
    changed = true;
  }
  if (!changed) return;
  text_ = EncodeUtf8(chars_);
  Refresh();
  on_value_changed_.Emit(text_);
}

bool InputField::IsFocused() const { return editing_ && input::TextInput::Get().Focused() == this; }

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  editing_ = true;
  caret_ = chars_.size();
  input::TextInput::Get().Focus(this);
}

void InputField::DeactivateInputField() {
  if (!editing_) return;
  input::TextInput::Get().Blur(this);
  // If Blur already called OnFocusLost, editing_ is false by now; otherwise the edit is ended
  // here. Either way OnEndEdit fires once.
  if (editing_) OnFocusLost();
}

void InputField::OnPointerClick(input::PointerEventData&) { ActivateInputField(); }

void InputField::OnTextCommit(std::string_view utf8) {
  // Cleared before inserting, or the refresh inside Insert would show the composed text next to
  // its committed form.
  composition_.clear();
  Insert(DecodeUtf8(utf8));
  // Insert returns early when nothing is accepted, and the old composition must still leave the
  // label.
  Refresh();
}

void InputField::OnTextCompose(std::string_view utf8) {
  composition_ = std::string(utf8);
  Refresh();
}

void InputField::OnEditKey(input::EditKey key) {
  switch (key) {
    case input::EditKey::Backspace:
      if (caret_ > 0) {
        chars_.erase(chars_.begin() + (caret_ - 1));
        --caret_;
        text_ = EncodeUtf8(chars_);
        Refresh();
        on_value_changed_.Emit(text_);
      }
      break;
    case input::EditKey::Delete:
      if (caret_ < chars_.size()) {
        chars_.erase(chars_.begin() + caret_);
        text_ = EncodeUtf8(chars_);
        Refresh();
        on_value_changed_.Emit(text_);
      }
      break;
    case input::EditKey::Left: if (caret_ > 0) --caret_; break;
    case input::EditKey::Right: if (caret_ < chars_.size()) ++caret_; break;
    case input::EditKey::Home: caret_ = 0; break;
    case input::EditKey::End: caret_ = chars_.size(); break;
    case input::EditKey::Enter:
      if (multi_line_) {
        Insert(U"\n");
      } else {
        // Submit listeners run while the field is still editing; OnEndEdit follows.
        on_submit_.Emit(text_);
        DeactivateInputField();
      }
      break;
    case input::EditKey::Escape: DeactivateInputField(); break;
  }
}

void InputField::OnFocusLost() {
  if (!editing_) return;
  // Dropped before the signal, so a listener that deactivates the field does not end the edit a
  // second time.
  editing_ = false;
  composition_.clear();
  Refresh();
  on_end_edit_.Emit(text_);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

ui::Text* InputField::TextComponent() const { return text_component_.Get(); }

void InputField::SetTextComponent(ui::Text* t) {
  text_component_ = t;
  Refresh();
}

void InputField::SetPlaceholder(GameObject* p) {
  placeholder_ = p;
  Refresh();
}

void InputField::Refresh() {
  std::string shown;
  // One star per character, not per byte; text_ keeps the real content.
  if (content_type_ == ContentType::Password) shown.assign(chars_.size(), '*');
  else shown = text_;
  shown += composition_;
  if (ui::Text* t = text_component_.Get()) {
    // What a player typed is shown as typed, never read as markup.
    if (t->RichText()) t->SetRichText(false);
    // Setting equal text is skipped so the label can keep its layout.
    if (t->GetText() != shown) t->SetText(shown);
  }
  // An unfinished composition also counts as content, so the placeholder hides before the first
  // commit.
  if (GameObject* p = placeholder_.Get()) p->SetActive(shown.empty());
}

}  // namespace engine::widgets
