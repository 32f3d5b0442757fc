/*
 * Routes SDL input to the widgets through the PointerInput and TextInput singletons. Focus changes
 * reach SDL through the platform hook, which turns system text input on or off, while SDL events
 * reach the focused field through app.on_event. Installing replaces the app's event handler, and
 * uninstalling clears it along with the hook and the pointer dispatch.
 */
#include "apps/game/widgets_glue.h"

#include <SDL.h>

#include "platform/engine/app/app.h"
#include "platform/engine/input/pointer_input.h"
#include "platform/engine/input/text_input.h"

void InstallWidgetInput(engine::App& app, engine::Engine& engine) {
  using engine::input::EditKey;
  using engine::input::TextInput;
  // Installed after the app's hook, so a frame pumps SDL first, then dispatches.
  engine::input::PointerInput::Get().Install(engine);
  // The system's text input (and IME) runs only while a field has focus.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  // Checks again on each call, because video may be shut down between installing the hook and a
  // later focus change.
  TextInput::Get().SetPlatformHook([](bool active) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  });
  app.on_event = [](const SDL_Event& e) {
    TextInput& in = TextInput::Get();
    // Without a focused field the event is ignored here.
    if (!in.Focused()) return;
    if (e.type == SDL_TEXTINPUT) {
      in.Commit(e.text.text);
    } else if (e.type == SDL_TEXTEDITING) {
      in.Compose(e.edit.text);
    } else if (e.type == SDL_KEYDOWN) {
      // Only editing keys are handled here. Printable characters arrive as SDL_TEXTINPUT, so
      // passing their key presses on too would enter them twice.
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: in.Key(EditKey::Backspace); break;
        case SDLK_DELETE: in.Key(EditKey::Delete); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: in.Key(EditKey::Enter); break;
        case SDLK_ESCAPE: in.Key(EditKey::Escape); break;
        case SDLK_LEFT: in.Key(EditKey::Left); break;
        case SDLK_RIGHT: in.Key(EditKey::Right); break;
        case SDLK_HOME: in.Key(EditKey::Home); break;
        case SDLK_END: in.Key(EditKey::End); break;
        default: break;
      }
    }
  };
}

void UninstallWidgetInput(engine::App& app) {
  app.on_event = nullptr;
  engine::input::TextInput::Get().SetPlatformHook(nullptr);
  engine::input::PointerInput::Get().Uninstall();
}
