#include "platform/engine/input/text_input.h"

#include "platform/engine/component.h"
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
  TextInputReceiver* old_receiver = Receiver();
  focused_ = receiver;
  if (old_receiver) old_receiver->OnFocusLost();
  if (hook_) hook_(receiver != nullptr);
}

void TextInput::Blur(Component* receiver) {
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

namespace {
// Length of the sequence starting at s[i] and its code point; 0 when invalid.
size_t Decode1(std::string_view s, size_t i, char32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n;
  if (c < 0x80) { cp = c; return 1; }
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

bool IsValidUtf8(std::string_view s) {
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    size_t n = Decode1(s, i, cp);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    size_t n = Decode1(s, i, cp);
    if (!n) { ++i; continue; }
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

size_t CountCodePoints(std::string_view s) { return DecodeUtf8(s).size(); }

}  // namespace engine::input
