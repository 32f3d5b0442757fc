#pragma once
// Keyboard text for the focused input field. The app feeds it from SDL's text events
// (SDL_TEXTINPUT -> Commit, SDL_TEXTEDITING -> Compose, editing keys -> Key) and installs a
// platform hook that starts and stops the system's text input (SDL_StartTextInput /
// SDL_StopTextInput) as a field gains and loses focus. Text is UTF-8; invalid sequences from
// the platform are dropped where they enter.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/object.h"

namespace engine {
class Component;
}

namespace engine::input {

enum class EditKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };

class TextInputReceiver {
 public:
  virtual ~TextInputReceiver() = default;
  virtual void OnTextCommit(std::string_view utf8) = 0;
  // The IME's text being composed (Hangul syllables before they are final); "" ends it.
  virtual void OnTextCompose(std::string_view utf8) = 0;
  virtual void OnEditKey(EditKey key) = 0;
  virtual void OnFocusLost() = 0;
};

class TextInput {
 public:
  static TextInput& Get();

  // `receiver` must be a Component implementing TextInputReceiver (or nullptr to clear).
  void Focus(Component* receiver);
  void Blur(Component* receiver);  // clears the focus only when `receiver` holds it
  Component* Focused() const;

  void Commit(std::string_view utf8);
  void Compose(std::string_view utf8);
  void Key(EditKey key);

  using PlatformHook = std::function<void(bool active)>;
  void SetPlatformHook(PlatformHook hook) { hook_ = std::move(hook); }

 private:
  TextInput() = default;
  TextInputReceiver* Receiver() const;
  Weak<Component> focused_;
  PlatformHook hook_;
};

// UTF-8 helpers shared by the text widgets.
bool IsValidUtf8(std::string_view s);
// Decodes into code points; invalid bytes are skipped.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
size_t CountCodePoints(std::string_view s);

}  // namespace engine::input
