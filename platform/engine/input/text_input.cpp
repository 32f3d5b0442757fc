/*
 * Passes committed text, compositions and editing keys on to the one component that has the focus.
 * That component is held weakly and looked up again at each delivery, so input for one that is
 * destroyed, disabled or inactive is dropped.
 */
#include "platform/engine/input/text_input.h"

#include "platform/engine/component.h"
#include "platform/engine/utf8.h"
#include "platform/log/log.h"

namespace engine::input {

TextInput& TextInput::Get() {
  static TextInput t;
  return t;
}

TextInputReceiver* TextInput::Receiver() const {
  Component* c = focused_.Get();
  if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<TextInputReceiver*>(c);
}

Component* TextInput::Focused() const { return Receiver() ? focused_.Get() : nullptr; }

void TextInput::Focus(Component* receiver) {
  if (receiver && !dynamic_cast<TextInputReceiver*>(receiver)) {
    slog::Warn("[input] focus refused: component does not take text");
    return;
  }
  Component* old = focused_.Get();
  if (old == receiver) return;
  // Looked up before focused_ changes, because Receiver() reads focused_. OnFocusLost then runs
  // with the new focus already in place; an old receiver that is inactive or being destroyed is
  // not told.
  TextInputReceiver* old_receiver = Receiver();
  focused_ = receiver;
  if (old_receiver) old_receiver->OnFocusLost();
  if (hook_) hook_(receiver != nullptr);
}

void TextInput::Blur(Component* receiver) {
  // A field that blurs late cannot take the focus from its successor.
  if (focused_.Get() == receiver && receiver) Focus(nullptr);
}

void TextInput::Commit(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) {
    slog::Warn("[input] dropped text that is not UTF-8");
    return;
  }
  if (auto* r = Receiver()) r->OnTextCommit(utf8);
}

void TextInput::Compose(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return;
  if (auto* r = Receiver()) r->OnTextCompose(utf8);
}

void TextInput::Key(EditKey key) {
  if (auto* r = Receiver()) r->OnEditKey(key);
}

bool IsValidUtf8(std::string_view s) { return utf8::IsValid(s); }
std::u32string DecodeUtf8(std::string_view s) { return utf8::Decode(s); }
std::string EncodeUtf8(std::u32string_view s) { return utf8::Encode(s); }

size_t CountCodePoints(std::string_view s) { return DecodeUtf8(s).size(); }

}  // namespace engine::input
