// Memory of the game, headless, with the backend and relay inside the process: the peak
// resident set of a run that quits on the title screen, in the lobby and in a training match,
// against the least a program on the same libraries holds to show a screen (minimal_sdl).
// Whole-program runs, taken in turn; each figure is the median of the runs of this call.
//
//   bench_memory [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/title/game_runs.h"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const bench::GameRuns game("bench_memory");
  game.Write("title.txt", "wait LoginObject\nsleep 1\nquit\n");
  // Each later start shows the season's check-in first. A match is the training match that
  // matchmaking offers when no player answers in 20 s, played for some seconds.
  game.Write("lobby.txt", "tap StartButton\nscene SceneMain\ntap Btn_Close\nsleep 2\nquit\n");
  game.Write("match.txt",
             "tap StartButton\nscene SceneMain\ntap Btn_Close\nsleep 1\ntap PlayButton\nsleep 40\nquit\n");
  // The first lobby's how-to pages are passed, so later starts do not show them.
  if (!game.FirstStart("tap Btn_Skip\nsleep 1\n")) {
    std::fprintf(stderr, "bench_memory: the first start did not reach the lobby (see %s)\n", game.Root().c_str());
    return 1;
  }
  bench::RunFigures base, title, lobby, match;
  for (int i = 0; i < runs; ++i) {
    const auto b = game.RunMinimal();
    const auto t = game.Run("title.txt");
    const auto l = game.Run("lobby.txt");
    const auto m = game.Run("match.txt");
    if (!b.ok || !t.ok || !l.ok || !m.ok) {
      std::fprintf(stderr, "bench_memory: run %d failed (see %s)\n", i, game.Root().c_str());
      return 1;
    }
    base.Add(b);
    title.Add(t);
    lobby.Add(l);
    match.Add(m);
  }
  std::printf("peak resident memory, %d runs each (median MB)\n", runs);
  std::printf("  baseline: minimal SDL program, one label and one SVG   %.1f\n", base.Peak());
  std::printf("  title screen                                          %.1f\n", title.Peak());
  std::printf("  lobby                                                 %.1f\n", lobby.Peak());
  std::printf("  training match                                        %.1f\n", match.Peak());
  std::printf("ratio title_peak/minimal_sdl_peak = %.2f\n", title.Peak() / base.Peak());
  std::printf("ratio lobby_peak/minimal_sdl_peak = %.2f\n", lobby.Peak() / base.Peak());
  std::printf("ratio match_peak/minimal_sdl_peak = %.2f\n", match.Peak() / base.Peak());
  game.Remove();
  return 0;
}
