/*
 * Connects SDL to an engine: it holds the window and renderer, turns SDL events into pointer
 * events and callbacks, and draws frames. Attach registers two hooks, through which the engine's
 * Input phase drains the SDL queue and its Render phase draws. Pointer positions are converted
 * from window to reference canvas coordinates before they are sent on. Shutdown undoes whatever
 * part of Init was reached, and serves repeated Init calls, failures after SDL has started and the
 * destructor alike.
 */
#include "platform/engine/app/app.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/audio/audio.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/log/log.h"

namespace engine {
namespace {
// The App whose Init succeeded last. Shutting down another App leaves it alone.
App* current = nullptr;
}

App* App::Current() { return current; }

App::~App() { Shutdown(); }

bool App::Init(const Options& options) {
  // Must come before options_ is replaced, because Shutdown reads the old driver from it to stop
  // the subsystems that were started.
  Shutdown();
  options_ = options;
  // Only the window driver starts video, so the other two do not need a display. Shutdown builds
  // the same flags again; the two expressions must stay in step.
  Uint32 flags = SDL_INIT_EVENTS | (options.driver == Driver::Window ? SDL_INIT_VIDEO : 0);
  if (SDL_InitSubSystem(flags) != 0) {
    slog::Error(std::string("[app] cannot start SDL: ") + SDL_GetError());
    return false;
  }
  sdl_started_ = true;
  IMG_Init(IMG_INIT_PNG);
  switch (options.driver) {
    case Driver::Window: {
      window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.window_width, options.window_height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) {
        slog::Error(std::string("[app] cannot open a window: ") + SDL_GetError());
        Shutdown();
        return false;
      }
      renderer_ = render::CreateWindowRenderer(window_);
      break;
    }
    case Driver::Offscreen:
      renderer_ = render::CreateOffscreenRenderer(options.offscreen_width, options.offscreen_height);
      break;
    case Driver::Null:
      renderer_ = render::CreateNullRenderer(options.offscreen_width, options.offscreen_height);
      break;
  }
  if (!renderer_) {
    Shutdown();
    return false;
  }
  audio::Audio::Open(!options.audio);
  // Set last, so Current() does not return an App whose start failed.
  current = this;
  return true;
}

// The order matters: the hooks go first so the engine stops calling in, then the renderer, then
// the window it draws to, and SDL last. Each step tolerates a part that was not created.
void App::Shutdown() {
  Detach();
  audio::Audio::Close();
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // SDL counts subsystem starts, so each successful start must be matched by exactly one quit.
  if (sdl_started_) {
    Uint32 flags = SDL_INIT_EVENTS | (options_.driver == Driver::Window ? SDL_INIT_VIDEO : 0);
    SDL_QuitSubSystem(flags);
  }
  sdl_started_ = false;
  if (current == this) current = nullptr;
}

void App::Attach(Engine& engine) {
  Detach();
  engine_ = &engine;
  // Both hooks capture this, so they must be removed before the App is gone; the destructor does
  // so through Shutdown and Detach.
  hooks_.push_back(engine.AddHook(Phase::Input, [this] { PumpEvents(); }));
  hooks_.push_back(engine.AddHook(Phase::Render, [this] { RenderFrame(); }));
}

void App::Detach() {
  // The engine is not owned here. Its pointer is compared with the current engine before use, so
  // an engine that is no longer current is not touched.
  if (engine_ && Engine::Current() == engine_)
    for (int id : hooks_) engine_->RemoveHook(id);
  hooks_.clear();
  engine_ = nullptr;
}

void App::Quit() {
  if (engine_) engine_->Quit();
}

void App::PumpEvents() {
  // The flag describes one pump only; a press is visible until the next Input phase.
  back_pressed_ = false;
  if (!sdl_started_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

Vec2 App::WindowSize() const {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // Without a window the renderer's size stands in for it, and without a renderer the reference
  // size does.
  return renderer_ ? renderer_->ScreenSize() : Vec2{ui::Canvas::kReferenceWidth, ui::Canvas::kReferenceHeight};
}

Vec2 App::ScreenToReference(Vec2 p) const {
  // The fitted rectangle may leave bars at the sides. With vp.x 100 and vp.w 800, a point at x 500
  // lands halfway across the reference width. SDL counts y downwards and the canvas upwards, so
  // the top edge of the rectangle maps to the full height. Points in the bars fall outside the
  // reference range and are not clamped.
  Rect vp = render::FitReference(WindowSize(), {ui::Canvas::kReferenceWidth, ui::Canvas::kReferenceHeight});
  // An empty rectangle would divide by zero below.
  if (vp.w <= 0 || vp.h <= 0) return {};
  return {(p.x - vp.x) / vp.w * ui::Canvas::kReferenceWidth,
          ui::Canvas::kReferenceHeight - (p.y - vp.y) / vp.h * ui::Canvas::kReferenceHeight};
}

void App::SetBackground(bool on) {
  // Several SDL events can report the same change, such as the "will" and "did" pair; this check
  // makes the callback run once per change.
  if (background_ == on) return;
  background_ = on;
  slog::Info(on ? "[app] background" : "[app] foreground");
  if (on_background) on_background(on);
}

void App::SetFocus(bool on) {
  if (focused_ == on) return;
  focused_ = on;
  if (on_focus) on_focus(on);
}

// Maps SDL's finger id to a small pointer id, taking the lowest free one: with slots 0 and 1 in
// use, lifting the first finger gives 0 to the next touch. Returns -2 for an unknown finger when
// allocate is false, distinct from the -1 that HandleEvent uses for the mouse.
int App::FingerSlot(int64_t finger, bool allocate) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -2;
  int slot = 0;
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (auto& [f, s] : fingers_) taken |= s == slot;
    if (!taken) break;
  }
  fingers_[finger] = slot;
  return slot;
}

void App::HandleEvent(const SDL_Event& e) {
  double now = GetClock().MonotonicSeconds();
  auto pointer = [&](input::PointerEvent::Kind kind, int id, Vec2 px) {
    input::EmitPointerEvent({kind, id, ScreenToReference(px), now});
  };
  switch (e.type) {
    case SDL_QUIT:
      close_requested_ = true;
      // A set on_close replaces the default quit, so the handler decides whether the engine stops.
      if (on_close)
        on_close();
      else
        Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetBackground(true);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
        // X11 hides and shows a new window once while mapping it, so "hidden" is only
        // background once the window has been drawn to.
        case SDL_WINDOWEVENT_HIDDEN:
          if (frames_drawn_ > 0) SetBackground(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED: SetBackground(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED: SetBackground(false); break;
        case SDL_WINDOWEVENT_CLOSE: {
          // Sent through this same function so that closing the window follows the quit path.
          // on_event then receives the made-up quit event before the window event.
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          HandleEvent(quit);
          break;
        }
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, so holding the key counts as one press.
      if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) {
        back_pressed_ = true;
        if (on_back) on_back();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // Moves and releases are passed on only while this is set, so hovering sends nothing and
      // each Up follows a Down.
      mouse_down_ = true;
      pointer(input::PointerEvent::Down, -1, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
      pointer(input::PointerEvent::Move, -1, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
      mouse_down_ = false;
      pointer(input::PointerEvent::Up, -1, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 size = WindowSize();
      // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide becomes
      // 640.
      Vec2 px{e.tfinger.x * size.x, e.tfinger.y * size.y};
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;  // motion of a finger we never saw go down
      auto kind = e.type == SDL_FINGERDOWN ? input::PointerEvent::Down
                  : e.type == SDL_FINGERUP ? input::PointerEvent::Up
                                           : input::PointerEvent::Move;
      // The slot is freed before the event goes out; the local copy still carries the id for this
      // Up.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      pointer(kind, slot, px);
      break;
    }
    default:
      break;
  }
  // The breaks above leave only the switch, so events that were ignored there still reach this
  // callback.
  if (on_event) on_event(e);
}

void App::RenderFrame() {
  if (!renderer_) return;
  // The first frame of a new scene draws what it shows: pixels only the scene before drew go,
  // and so, later, do those of screens within a scene that nothing has drawn for a while
  // (their textures make them again if they are drawn later).
  const bool new_scene = SceneManager::Get().ActiveScene() != drawn_scene_;
  if (new_scene) {
    drawn_scene_ = SceneManager::Get().ActiveScene();
    render::Texture::StartDrawRound();
    draw_round_start_ = frames_drawn_;
  }
  ui::RenderUi(*renderer_, options_.clear);
  ++frames_drawn_;
  // Zero or less turns idle rounds off. With a setting of 600 and a round begun at frame 1000, the
  // round ends once 1600 frames have been drawn.
  const bool idle_round = options_.idle_texture_frames > 0 &&
                          frames_drawn_ - draw_round_start_ >= static_cast<uint64_t>(options_.idle_texture_frames);
  // Must follow RenderUi, so that textures drawn in this frame count as used.
  if (new_scene || idle_round) render::Texture::LetGoOfPixelsNotDrawnThisRound();
  if (idle_round) {
    render::Texture::StartDrawRound();
    draw_round_start_ = frames_drawn_;
  }
  if (options_.frame_rate_cap > 0) {
    uint64_t freq = SDL_GetPerformanceFrequency();
    // Length of one frame in counter ticks. At 1000000 ticks per second and a cap of 60 this is
    // 16666; with 10000 already gone, the wait is 6666 ticks, cut down to 6 whole milliseconds.
    uint64_t frame = freq / static_cast<uint64_t>(options_.frame_rate_cap);
    uint64_t now = SDL_GetPerformanceCounter();
    // A last_present_ of 0 means no frame has been timed yet, so the first one does not wait.
    if (last_present_ && now - last_present_ < frame) {
      SDL_Delay(static_cast<Uint32>((frame - (now - last_present_)) * 1000 / freq));
      // Read again so that the next frame is measured from after the wait.
      now = SDL_GetPerformanceCounter();
    }
    last_present_ = now;
  }
}

bool App::SaveScreenshot(const std::string& path) { return renderer_ && renderer_->SavePng(path); }

bool App::OpenUrl(const std::string& url) {
  // The link may come from a server: only web links reach the system's opener.
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  bool clean = url.find_first_of(" \t\r\n\"'`\\") == std::string::npos;
  if (!web || !clean || url.size() > 2048) {
    slog::Warn("[app] refused to open a link that is not a plain http(s) URL");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    slog::Warn(std::string("[app] cannot open link: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
