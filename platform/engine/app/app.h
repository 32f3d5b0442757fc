#pragma once
// The platform side of the game program: SDL start-up, the window (or offscreen / null
// driver), the event pump in the engine's Input phase and drawing in its Render phase.
// Window and app events come out as flags and callbacks: close, focus lost and regained,
// background and foreground (minimised or hidden counts as background), Escape as the back
// key, quit. Mouse and touch become raw pointer events in canvas reference units (y up).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render/renderer.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

class App {
 public:
  enum class Driver { Window, Offscreen, Null };
  struct Options {
    Driver driver = Driver::Window;
    std::string title = "Skylatch";
    int window_width = 540, window_height = 960;  // half the reference; resizable
    int offscreen_width = 1080, offscreen_height = 1920;
    bool audio = true;        // false: silent (headless, offscreen)
    int frame_rate_cap = 60;  // 0: as fast as possible
    // Pixels of textures not drawn for this many frames are let go (made again when drawn);
    // 0: only when the scene changes.
    int idle_texture_frames = 600;
    Color clear = Color::Rgba8(0x0e, 0x16, 0x30);
  };

  App() = default;
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* Current();

  // False (logged) when the driver cannot start.
  bool Init(const Options& options);
  void Shutdown();
  // Pumps events in the Input phase and draws in the Render phase of `engine`.
  void Attach(Engine& engine);
  void Detach();

  render::Renderer* GetRenderer() const { return renderer_.get(); }
  SDL_Window* Window() const { return window_; }
  const Options& GetOptions() const { return options_; }

  // Reads SDL's queue and handles every event (the Input hook calls this).
  void PumpEvents();
  // Handles one event; tests feed synthetic events here.
  void HandleEvent(const SDL_Event& event);
  // Draws the UI and presents (the Render hook calls this), then keeps the frame-rate cap.
  void RenderFrame();
  // The last frame as PNG (offscreen and window drivers).
  bool SaveScreenshot(const std::string& path);

  // Escape was pressed since the previous pump: true for the rest of that frame.
  bool BackPressed() const { return back_pressed_; }
  bool HasFocus() const { return focused_; }
  bool InBackground() const { return background_; }
  bool CloseRequested() const { return close_requested_; }

  // Close (window closed, SIGINT). Default: the engine quits.
  std::function<void()> on_close;
  std::function<void(bool has_focus)> on_focus;
  std::function<void(bool in_background)> on_background;
  std::function<void()> on_back;
  // Every SDL event after the app handled it (text input and other glue).
  std::function<void(const SDL_Event&)> on_event;

  // Asks the engine to stop after this frame.
  void Quit();
  // Opens an http(s) link in the system's browser. Other schemes are refused (logged).
  static bool OpenUrl(const std::string& url);

  // A window (or screen) position in pixels to canvas reference units, y up.
  Vec2 ScreenToReference(Vec2 pixels) const;

 private:
  Vec2 WindowSize() const;
  void SetBackground(bool on);
  void SetFocus(bool on);
  int FingerSlot(int64_t finger, bool allocate);

  Options options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  Engine* engine_ = nullptr;
  std::vector<int> hooks_;
  bool sdl_started_ = false;
  bool back_pressed_ = false;
  bool focused_ = true;
  bool background_ = false;
  bool close_requested_ = false;
  bool mouse_down_ = false;
  std::map<int64_t, int> fingers_;
  uint64_t last_present_ = 0;
  uint64_t frames_drawn_ = 0;
  std::string drawn_scene_;  // the scene of the last frame drawn
  uint64_t draw_round_start_ = 0;  // frames_drawn_ when the textures' draw round began
};

}  // namespace engine
