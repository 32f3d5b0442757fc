// skylatch: the game program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/game/input_script.h"
#include "apps/game/instance_lock.h"
#include "apps/game/services.h"
#include "client/match/flow/match_state_digest.h"
#include "client/match/flow/scene_ingame.h"
#include "client/match/flow/skylatch_presenter.h"
#include "client/framework/scenes.h"
#include "client/lobby/scene_lobby.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/install.h"
#include "client/net/backend/network_be_manager.h"
#include "client/framework/tools/build_util.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/title/popup_intro.h"
#include "client/title/title_components.h"
#include "client/tutorial/install.h"
#include "client/tutorial/scene_tutorial.h"
#include "platform/engine/app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render/raster_cache.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/templates/resources.h"
#include "platform/log/log.h"
#include "platform/prefs/paths.h"

#if SKYLATCH_WITH_WIDGETS
#include "apps/game/widgets_glue.h"
#endif

namespace {

// What the command line asked for. A negative frames means no count was given, which main turns
// into one frame for a screenshot run and otherwise passes on as no limit.
struct Options {
  bool headless = false;
  int frames = -1;
  std::string screenshot;
  std::string data_dir;
  std::string content_dir;
  std::string input_script;
  ServiceOptions services;
};

void PrintHelp() {
  std::puts(
      "usage: skylatch [options]\n"
      "  --headless          run without a window (null renderer, silent audio, no display needed)\n"
      "  --screenshot FILE   render offscreen (no display needed) and save the last frame as PNG\n"
      "  --frames N          run N frames, then exit (with --screenshot the default is 1)\n"
      "  --data-dir DIR      where the player's data lives (default $XDG_DATA_HOME/skylatch)\n"
      "  --content DIR       the game's content folder\n"
      "  --relay HOST:PORT   use this relay (default: find or start one on this machine)\n"
      "  --relay-port N      port of the relay started on this machine (default from\n"
      "                      content/config/services.json)\n"
      "  --relay-app-id ID   relay application id (default SKYLATCH_RELAY_APP_ID, then the\n"
      "                      settings file)\n"
      "  --backend FILE      client settings of a running backend (default: start one inside\n"
      "                      the game, its data in the data folder)\n"
      "  --input-script FILE play scripted touches, one command a line ('#' starts a comment):\n"
      "                        tap NAME, type TEXT, wait NAME, scene NAME, sleep SECONDS,\n"
      "                        drag X1 Y1 X2 Y2 SECONDS (press, move over SECONDS, release;\n"
      "                        points on the 1080 x 1920 screen, y from the top), press X Y\n"
      "                        (hold a press, for a long press), release, shot FILE (save\n"
      "                        the frame as PNG), text NAME, textures FILE (list the textures\n"
      "                        alive), quit (see apps/game/input_script.h)\n"
      "  --match-digest      log a digest of the match state after every match packet (tests)\n"
      "  --help              this text\n"
      "Without --frames the game runs until its window is closed (headless: until it quits),\n"
      "paced at 60 frames a second; with --frames it runs as fast as it can.");
}

// Reads the options from left to right, so a repeated one keeps its last value. False means a
// message has been printed and main exits with 2; help and a missing value end the process from in
// here instead.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i onto the value, so the loop's own ++i then steps past it. The value is taken as it
    // stands, even when it starts with dashes.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "skylatch: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      PrintHelp();
      std::exit(0);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const char* v = next("--frames");
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      // A character left over after the digits, as in "10x", is refused. The upper bound keeps the
      // cast to int exact, and since strtol saturates on overflow, an over-long number is refused
      // by it too. Zero is allowed.
      if (!end || *end || n < 0 || n > 100'000'000) {
        std::fprintf(stderr, "skylatch: --frames needs a whole number\n");
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--screenshot") {
      o.screenshot = next("--screenshot");
    } else if (a == "--data-dir") {
      o.data_dir = next("--data-dir");
    } else if (a == "--match-digest") {
      // Takes effect at once through a static flag, so Options has no field for it.
      MatchStateDigest::logAfterPackets = true;
    } else if (a == "--input-script") {
      o.input_script = next("--input-script");
    } else if (a == "--content") {
      o.content_dir = next("--content");
    } else if (a == "--relay") {
      o.services.relay_address = next("--relay");
    } else if (a == "--relay-port") {
      const char* v = next("--relay-port");
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      // Zero is refused here, unlike for --frames: a port must lie in 1 to 65535.
      if (!end || *end || n <= 0 || n > 65535) {
        std::fprintf(stderr, "skylatch: --relay-port needs a port number\n");
        return false;
      }
      o.services.relay_port = static_cast<int>(n);
    } else if (a == "--relay-app-id") {
      o.services.relay_app_id = next("--relay-app-id");
    } else if (a == "--backend") {
      o.services.backend_settings_file = next("--backend");
    } else {
      std::fprintf(stderr, "skylatch: unknown option %s (see --help)\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

// Runs in a fixed order: options, data folder lock, input script, services, engine and app,
// registrations, first scene, frame loop, final screenshot. Exit code 2 stands for bad options, a
// bad script or services that did not start, and 1 for a failed lock, app start or final
// screenshot. Otherwise the code is 0 or whatever the script passed to its quit callback.
int main(int argc, char** argv) {
  // The game talks to its services over sockets (TLS included): a peer closing one is an error
  // to handle where it happens, never a reason for the process to die.
  std::signal(SIGPIPE, SIG_IGN);
  Options options;
  if (!Parse(argc, argv, options)) return 2;
  // Must come before the frame rate cap is chosen below: --screenshot alone becomes one frame and
  // so runs uncapped, while a plain start keeps -1 and is paced at 60.
  if (!options.screenshot.empty() && options.frames < 0) options.frames = 1;
  BuildUtil::SetCommandLine(std::vector<std::string>(argv, argv + argc));
  // Both roots are set before the lock and the services ask for them; setting them later would
  // leave those working in the default folders.
  if (!options.data_dir.empty()) prefs::SetDataRoot(options.data_dir);
  if (!options.content_dir.empty()) engine::Resources::SetContentRoot(options.content_dir);
  // Each SVG is rasterised once per machine; later starts read the pixels back.
  engine::render::RasterCache::SetDirectory(engine::render::RasterCache::DefaultDirectory());

  engine::App::Options app_options;
  // Screenshot is tested first, so it wins when --headless is given too: the null renderer would
  // leave no picture to save.
  if (!options.screenshot.empty())
    app_options.driver = engine::App::Driver::Offscreen;
  else if (options.headless)
    app_options.driver = engine::App::Driver::Null;
  // Sound is on only with a real window; offscreen and headless runs stay silent.
  app_options.audio = app_options.driver == engine::App::Driver::Window;
  app_options.frame_rate_cap = options.frames < 0 ? 60 : 0;

  // Declared ahead of the services, engine and app. Locals are destroyed in reverse order, so the
  // data folder stays locked until all of those have been torn down.
  InstanceLock instance_lock;
  const std::filesystem::path data_root = instance_lock.Acquire(prefs::DataRoot());
  if (data_root.empty()) {
    std::fprintf(stderr, "skylatch: cannot lock a data folder under %s\n", prefs::DataRoot().c_str());
    return 1;
  }
  // The root was taken and a "window-N" folder was locked instead. The data root has to move there
  // before the services start, or both games would write to the same folder.
  if (data_root != prefs::DataRoot()) {
    slog::Info("[app] another game uses " + prefs::DataRoot().string() + "; this one keeps its data in " +
               data_root.string());
    prefs::SetDataRoot(data_root);
  }

  // Read before the services start, so a mistyped command ends the run early. The object must also
  // outlive the frame loop, because the task that Start schedules keeps a pointer to it.
  InputScript script;
  if (!options.input_script.empty()) {
    std::string script_error;
    if (!script.Load(options.input_script, &script_error)) {
      std::fprintf(stderr, "skylatch: %s\n", script_error.c_str());
      return 2;
    }
  }

  GameServices services;
  std::string service_error;
  if (!services.Start(options.services, engine::Resources::ContentRoot(), prefs::DataRoot(), &service_error)) {
    std::fprintf(stderr, "skylatch: %s\n", service_error.c_str());
    return 2;
  }

  // The app is declared after the engine it attaches to and is therefore destroyed first.
  engine::Engine engine;
  engine::App app;
  if (!app.Init(app_options)) {
    // Only the window driver gets the hint about --headless; for the other drivers it would make
    // no sense.
    if (app_options.driver == engine::App::Driver::Window)
      std::fprintf(stderr, "skylatch: cannot open a window (no display?); try --headless\n");
    return 1;
  }
  app.Attach(engine);
#if SKYLATCH_WITH_WIDGETS
  InstallWidgetInput(app, engine);
#endif

  // The first scene brings the client up: page flow, popups and the persistent managers.
  InstallBackendManagers();
  InstallTutorialManager();
  // The callback refers to main's local app, so it may be called only while main is still running.
  NetworkBEManager::quitApplication = [&app] { app.Quit(); };
  NetworkRelayManager::Register();
  // These registrations, like the managers above, have to be in place before SceneIntro is loaded
  // further down.
  RegisterScenes();
  RegisterLobby();
  RegisterTitle();
  RegisterMatch();
  RegisterTutorial();
  // A match ends when the app stays in the background too long (the match presenter decides).
  app.on_focus = [](bool focused) {
    // Current() gives null when no match is running, and the focus change is then ignored.
    if (SkylatchPresenter* match = SceneIngame::Current()) match->OnApplicationFocus(focused);
  };
  // Read after the services have started and handed over before the intro scene loads.
  PopupIntro::startupNotice = services.Notice();
  // The script's quit callback writes this from inside the frame loop: a quit step leaves 0, a
  // step that timed out leaves 3. It is captured by reference, so main sees the value once Run
  // returns.
  int rc = 0;
  if (!options.input_script.empty())
    script.Start(
        [&app, &rc](int code) {
          rc = code;
          app.Quit();
        },
        [&app](const std::string& file) { return app.SaveScreenshot(file); });
  // The intro page signs in and patches the charts from the backend.
  engine::SceneManager::Get().LoadSceneNow("SceneIntro");

  // Blocks until the frame count is used up or the app quits. The script's steps run from the
  // scheduler during these frames, not in Start.
  engine.Run(options.frames);

  if (!options.screenshot.empty()) {
    // Done while the app is still attached, since the picture comes from the last frame it drew. A
    // failure replaces the script's exit code with 1.
    if (app.SaveScreenshot(options.screenshot)) {
      slog::Info("[app] screenshot written to " + options.screenshot);
    } else {
      std::fprintf(stderr, "skylatch: cannot write %s\n", options.screenshot.c_str());
      rc = 1;
    }
  }
#if SKYLATCH_WITH_WIDGETS
  // Teardown mirrors the setup: the widget input went in after Attach, so it comes out before
  // Detach.
  UninstallWidgetInput(app);
#endif
  app.Detach();
  return rc;
}
