// Cold start of the game, headless, with the backend inside the process, against the least a
// program on the same libraries does to show a screen (minimal_sdl: SDL, SDL_image and
// SDL_ttf started, one label and one SVG drawn). Whole-program runs, taken in turn; each
// figure is the median of the runs of this same call.
//
// The second start (stored sign-in, charts already patched, one start touch) waits 2 s on
// purpose on its way to the lobby: the title screen holds 1 s after the sign-in answers and
// 1 s before it reads the player's record. "beyond the waits" is the wall time less those.
//
//   bench_title [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/title/game_runs.h"

namespace {

constexpr double kStartWaits = 2.0;

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bench::GameRuns game("bench_title");
  game.Write("title.txt", "wait LoginObject\nquit\n");
  game.Write("lobby.txt", "tap StartButton\nscene SceneMain\nquit\n");
  if (!game.FirstStart("")) {
    std::fprintf(stderr, "bench_title: the first start did not reach the lobby (see %s)\n", game.Root().c_str());
    return 1;
  }
  bench::RunFigures base, title, lobby;
  for (int i = 0; i < runs; ++i) {
    const auto b = game.RunMinimal();
    const auto t = game.Run("title.txt");
    const auto l = game.Run("lobby.txt");
    if (!b.ok || !t.ok || !l.ok) {
      std::fprintf(stderr, "bench_title: run %d failed (see %s)\n", i, game.Root().c_str());
      return 1;
    }
    base.Add(b);
    title.Add(t);
    lobby.Add(l);
  }
  const double beyond = lobby.Wall() - kStartWaits;
  std::printf("cold start, %d runs each (medians; wall / CPU seconds)\n", runs);
  std::printf("  baseline: minimal SDL program, one label and one SVG   %.3f / %.3f\n", base.Wall(), base.Cpu());
  std::printf("  process start -> title screen                         %.3f / %.3f\n", title.Wall(), title.Cpu());
  std::printf("  second start -> lobby                                 %.3f / %.3f\n", lobby.Wall(), lobby.Cpu());
  std::printf("  second start -> lobby beyond its %.0f s of waits        %.3f\n", kStartWaits, beyond);
  std::printf("ratio title_wall/minimal_sdl_wall = %.2f\n", title.Wall() / base.Wall());
  std::printf("ratio lobby_beyond_waits/minimal_sdl_wall = %.2f\n", beyond / base.Wall());
  std::printf("ratio lobby_cpu/minimal_sdl_cpu = %.2f\n", lobby.Cpu() / base.Cpu());
  game.Remove();
  return 0;
}
