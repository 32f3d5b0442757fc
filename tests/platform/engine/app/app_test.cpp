/*
 * Feeds SDL events to an App and checks what the engine, the app's callbacks and the pointer sink
 * receive. Events take two routes: some are pushed on SDL's queue and read during an engine frame,
 * others go straight to HandleEvent. Most tests run on a null driver at half the reference size,
 * and the last one draws real offscreen frames. The pointer sink and SDL's queue are shared by the
 * whole process, so the fixture clears its sink when it ends.
 */
#include "platform/engine/app/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/log/log.h"
#include "tests/support/temp_dir.h"

using engine::App;
using engine::input::PointerEvent;

namespace {

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    App::Options o;
    o.driver = App::Driver::Null;
    o.offscreen_width = 540;  // half the reference: every pixel is two units
    o.offscreen_height = 960;
    o.audio = false;
    o.frame_rate_cap = 0;
    EXPECT_TRUE(app_.Init(o));
    app_.Attach(engine_);
    engine::input::SetPointerSink([this](const PointerEvent& e) { events_.push_back(e); });
  }
  // The sink is global and its lambda holds this fixture, so it must be removed before events_
  // goes away.
  ~AppTest() override { engine::input::SetPointerSink(nullptr); }

  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // SDL_Event is a union: motion and button events keep their coordinates in different structs, so
  // the values must go into the one that matches the type.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
  }
  // SDL gives touch positions as fractions of the window from 0 to 1, not as pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }

  // Declared before app_, so it is destroyed after the app that is attached to it.
  engine::Engine engine_{std::make_shared<engine::SteppedClock>()};
  App app_;
  std::vector<PointerEvent> events_;
};

TEST_F(AppTest, CloseQuitsTheEngineUnlessTheGameHandlesIt) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine_.Frame();  // the Input hook pumps SDL's queue
  EXPECT_TRUE(app_.CloseRequested());
  EXPECT_TRUE(engine_.QuitRequested());

  // The first engine has already been asked to quit, so a fresh one is needed to show that
  // on_close prevents it.
  engine::Engine second(std::make_shared<engine::SteppedClock>());
  app_.Attach(second);
  int closes = 0;
  app_.on_close = [&] { ++closes; };
  app_.HandleEvent(Window(SDL_WINDOWEVENT_CLOSE));
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(second.QuitRequested());
}

TEST_F(AppTest, FocusAndBackgroundReportChangesOnce) {
  std::vector<std::string> seen;
  app_.on_focus = [&](bool on) { seen.push_back(on ? "focus" : "blur"); };
  app_.on_background = [&](bool on) { seen.push_back(on ? "background" : "foreground"); };
  SDL_Event bg{}, fg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  fg.type = SDL_APP_DIDENTERFOREGROUND;
  // A window hides and shows once while it is first mapped: not a trip to the background.
  app_.HandleEvent(Window(SDL_WINDOWEVENT_HIDDEN));
  app_.HandleEvent(Window(SDL_WINDOWEVENT_SHOWN));
  // The same HIDDEN event counts as going to the background further down, once a frame has run.
  engine_.Frame();
  for (const SDL_Event& e : {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_LOST), bg,
                             Window(SDL_WINDOWEVENT_MINIMIZED), fg, Window(SDL_WINDOWEVENT_HIDDEN),
                             Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)})
    app_.HandleEvent(e);
  // Eight events give six reports. The second FOCUS_LOST repeats the first, and MINIMIZED arrives
  // when the app is already in the background; both are silent. HIDDEN and RESTORED then make a
  // second trip of their own.
  EXPECT_EQ(seen, (std::vector<std::string>{"blur", "background", "foreground", "background", "foreground", "focus"}));
  EXPECT_TRUE(app_.HasFocus());
  EXPECT_FALSE(app_.InBackground());
}

TEST_F(AppTest, EscapeIsTheBackKeyForOneFrame) {
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  int backs = 0;
  app_.on_back = [&] { ++backs; };
  SDL_PushEvent(&esc);
  engine_.Frame();
  EXPECT_TRUE(app_.BackPressed());
  // A frame without a new key event clears the flag, so game code has to read BackPressed in the
  // frame of the press.
  engine_.Frame();
  EXPECT_FALSE(app_.BackPressed());
  esc.key.repeat = 1;  // a held key does not press back again
  SDL_PushEvent(&esc);
  engine_.Frame();
  EXPECT_FALSE(app_.BackPressed());
  EXPECT_EQ(backs, 1);
}

TEST_F(AppTest, MouseAndTouchBecomePointerEventsInReferenceUnits) {
  app_.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 10));  // hover: not a pointer event
  app_.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
  app_.HandleEvent(Mouse(SDL_MOUSEMOTION, 0, 960));
  app_.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 540, 0));
  app_.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  app_.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  app_.HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
  app_.HandleEvent(Finger(SDL_FINGERMOTION, 99, 0.5f, 0.75f));
  app_.HandleEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
  app_.HandleEvent(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));  // never went down
  app_.HandleEvent(Finger(SDL_FINGERDOWN, 123, 0.1f, 0.1f));  // takes the freed slot 0

  struct Want {
    PointerEvent::Kind kind;
    int id;
    float x, y;
  };
  // Pixels are doubled and y is turned to point up from the bottom of 1920 units: the press at
  // (270, 480) gives (540, 1920 - 960 = 960). The touch at (0.25, 0.25) gives (0.25 * 1080, 0.75 *
  // 1920) = (270, 1440). The mouse has id -1, and fingers get small slot numbers in place of SDL's
  // ids.
  std::vector<Want> want{{PointerEvent::Down, -1, 540, 960}, {PointerEvent::Move, -1, 0, 0},
                         {PointerEvent::Up, -1, 1080, 1920},  {PointerEvent::Down, 0, 270, 1440},
                         {PointerEvent::Down, 1, 540, 960},   {PointerEvent::Move, 1, 540, 480},
                         {PointerEvent::Up, 0, 270, 1440},    {PointerEvent::Down, 0, 108, 1728}};
  // An ASSERT, because the loop below indexes both lists. It also shows that the hover, the copied
  // touch and the unknown finger produced nothing.
  ASSERT_EQ(events_.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(events_[i].kind, want[i].kind) << i;
    EXPECT_EQ(events_[i].pointer_id, want[i].id) << i;
    EXPECT_NEAR(events_[i].position.x, want[i].x, 0.5f) << i;
    EXPECT_NEAR(events_[i].position.y, want[i].y, 0.5f) << i;
  }
}

TEST(AppLinks, OnlyPlainWebLinksAreOpened) {
  slog::Capture capture;
  // Other schemes, an empty string, text that starts like a command-line option, and web links
  // containing a space or a line break are all refused.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "",
                          "https://example.com/a b", "--help", "https://x\n--y"})
    EXPECT_FALSE(App::OpenUrl(url)) << url;
  EXPECT_TRUE(capture.Contains("refused"));
}

TEST(AppDrivers, OffscreenFrameSavesAPng) {
  engine::Engine e(std::make_shared<engine::SteppedClock>());
  App app;
  App::Options o;
  o.driver = App::Driver::Offscreen;
  o.offscreen_width = 108, o.offscreen_height = 192;
  o.audio = false;
  o.frame_rate_cap = 0;
  o.clear = {0, 1, 0, 1};
  // Without a working driver there is no renderer to read from, so the test stops here on failure.
  ASSERT_TRUE(app.Init(o));
  app.Attach(e);
  e.Step(2, 1.0 / 60);
  test_support::TempDir dir;
  std::string path = dir.File("app_frame.png");
  ASSERT_TRUE(app.SaveScreenshot(path));
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(app.GetRenderer()->ReadScreen(px, w, h));
  // Byte 1 is the green channel of the first pixel. Nothing was drawn over it, so it holds the
  // clear colour's 1 as 255.
  EXPECT_EQ(px[1], 255);  // green clear colour
}

}  // namespace
