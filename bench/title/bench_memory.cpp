// Memory of the game, with the backend and relay inside the process: the peak resident set of
// a run that quits on the title screen, in the lobby and in a training match, against the least
// a program on the same libraries holds to show a screen (minimal_sdl). Each run is taken
// headless (null driver) and drawn (offscreen at 1080 x 1920, as a player's screen holds every
// texture shown), in turn; each figure is the median of the runs of this call. The drawn runs
// also list the textures alive in the lobby and the match, and the benchmark counts those whose
// pixels are held larger than they are drawn.
//
//   bench_memory [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/title/game_runs.h"

namespace {

// The "summary" line of a texture list (platform/engine/render/texture_report.h).
struct TextureFigures {
  bool read = false;
  long textures = 0, holding = 0, above = 0;
  double mb = 0, above_mb = 0, beyond_mb = 0;
};

TextureFigures ReadTextures(const std::filesystem::path& file) {
  TextureFigures f;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("summary ", 0) != 0) continue;
    std::istringstream words(line.substr(8));
    std::string word;
    while (words >> word) {
      const auto eq = word.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = word.substr(0, eq);
      const double value = std::atof(word.c_str() + eq + 1);
      if (key == "textures") f.textures = static_cast<long>(value);
      if (key == "holding") f.holding = static_cast<long>(value);
      if (key == "above") f.above = static_cast<long>(value);
      if (key == "bytes") f.mb = value / 1e6;
      if (key == "above_bytes") f.above_mb = value / 1e6;
      if (key == "beyond_drawn_bytes") f.beyond_mb = value / 1e6;
    }
    f.read = true;
  }
  return f;
}

void PrintTextures(const char* where, const TextureFigures& f) {
  if (!f.read) {
    std::printf("  %-8s no texture list written\n", where);
    return;
  }
  std::printf("  %-8s %ld textures, %ld holding pixels (%.1f MB); above their drawn size: %ld (%.1f MB); "
              "held beyond the drawn size by rounding: %.1f MB\n",
              where, f.textures, f.holding, f.mb, f.above, f.above_mb, f.beyond_mb);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const bench::GameRuns game("bench_memory");
  const std::string lobbyList = (game.Root() / "lobby-textures.txt").string();
  const std::string matchList = (game.Root() / "match-textures.txt").string();
  game.Write("title.txt", "wait LoginObject\nsleep 1\nquit\n");
  // Each later start shows the season's check-in first. A match is the training match that
  // matchmaking offers when no player answers in 20 s, played for some seconds.
  game.Write("lobby.txt", "tap StartButton\nscene SceneMain\ntap Btn_Close\nsleep 2\ntextures " + lobbyList + "\nquit\n");
  game.Write("match.txt", "tap StartButton\nscene SceneMain\ntap Btn_Close\nsleep 1\ntap PlayButton\nsleep 40\ntextures " +
                              matchList + "\nquit\n");
  // The first lobby's how-to pages are passed, so later starts do not show them.
  if (!game.FirstStart("tap Btn_Skip\nsleep 1\n")) {
    std::fprintf(stderr, "bench_memory: the first start did not reach the lobby (see %s)\n", game.Root().c_str());
    return 1;
  }
  bench::RunFigures base, title, lobby, match, drawnTitle, drawnLobby, drawnMatch;
  TextureFigures lobbyTextures, matchTextures;
  for (int i = 0; i < runs; ++i) {
    const auto b = game.RunMinimal();
    const auto t = game.Run("title.txt");
    const auto l = game.Run("lobby.txt");
    const auto m = game.Run("match.txt");
    const auto dt = game.RunDrawn("title.txt");
    const auto dl = game.RunDrawn("lobby.txt");
    lobbyTextures = ReadTextures(lobbyList);
    const auto dm = game.RunDrawn("match.txt");
    matchTextures = ReadTextures(matchList);
    if (!b.ok || !t.ok || !l.ok || !m.ok || !dt.ok || !dl.ok || !dm.ok) {
      std::fprintf(stderr, "bench_memory: run %d failed (see %s)\n", i, game.Root().c_str());
      return 1;
    }
    base.Add(b);
    title.Add(t);
    lobby.Add(l);
    match.Add(m);
    drawnTitle.Add(dt);
    drawnLobby.Add(dl);
    drawnMatch.Add(dm);
  }
  std::printf("peak resident memory, %d runs each (median MB)\n", runs);
  std::printf("  baseline: minimal SDL program, one label and one SVG   %.1f\n", base.Peak());
  std::printf("                                   headless    drawn 1080 x 1920\n");
  std::printf("  title screen                     %8.1f    %8.1f\n", title.Peak(), drawnTitle.Peak());
  std::printf("  lobby                            %8.1f    %8.1f\n", lobby.Peak(), drawnLobby.Peak());
  std::printf("  training match                   %8.1f    %8.1f\n", match.Peak(), drawnMatch.Peak());
  std::printf("ratio title_peak/minimal_sdl_peak = %.2f (drawn %.2f)\n", title.Peak() / base.Peak(), drawnTitle.Peak() / base.Peak());
  std::printf("ratio lobby_peak/minimal_sdl_peak = %.2f (drawn %.2f)\n", lobby.Peak() / base.Peak(), drawnLobby.Peak() / base.Peak());
  std::printf("ratio match_peak/minimal_sdl_peak = %.2f (drawn %.2f)\n", match.Peak() / base.Peak(), drawnMatch.Peak() / base.Peak());
  std::printf("textures alive at the end of the last drawn run (reference screen sizes)\n");
  PrintTextures("lobby", lobbyTextures);
  PrintTextures("match", matchTextures);
  game.Remove();
  return 0;
}
