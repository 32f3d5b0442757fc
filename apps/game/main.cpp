// skylatch: the game program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  std::string data_dir;
  std::string content_dir;
};

void PrintHelp() {
  std::puts(
      "usage: skylatch [options]\n"
      "  --headless          run without a window (null renderer, silent audio)\n"
      "  --frames N          run N frames, then exit\n"
      "  --data-dir DIR      where the player's data lives (default $XDG_DATA_HOME/skylatch)\n"
      "  --content DIR       the game's content folder\n"
      "  --help              this text");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
      if (!end || *end || n < 0) {
        std::fprintf(stderr, "skylatch: --frames needs a whole number\n");
        return false;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--data-dir") {
      o.data_dir = next("--data-dir");
    } else if (a == "--content") {
      o.content_dir = next("--content");
    } else {
      std::fprintf(stderr, "skylatch: unknown option %s (see --help)\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;

  engine::Engine engine;
  engine::SceneManager::Get().Register("SceneIntro", [] { engine::GameObject::Create("SceneIntro"); });
  engine::SceneManager::Get().LoadSceneNow("SceneIntro");

  if (!options.headless) slog::Warn("[app] no window driver yet; running headless");
  engine.Run(options.frames < 0 ? 600 : options.frames);
  return 0;
}
