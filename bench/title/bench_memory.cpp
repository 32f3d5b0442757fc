// Memory of the game, headless, with the backend and relay inside the process: the peak
// resident set of a run that quits on the title screen, in the lobby and in a training match,
// against the least a program on the same libraries holds to show a screen (minimal_sdl).
// Whole-program runs, taken in turn; each figure is the median of the runs of this call.
//
//   bench_memory [RUNS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/title/process_run.h"

namespace {
void Write(const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; }
}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char tmpl[] = "/tmp/skylatch_bench_memory_XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl);
  const auto data = root / "player";
  // A new guest who has seen the opening and the first lobby's how-to pages.
  Write(root / "first.txt",
        "tap GuestLoginButton\ntap NicknameInputField\ntype BenchRunner\ntap NicknameButton\ntap StartButton\n"
        "scene SceneOpening\ntap SkipButton\ntap CloseButton\nscene SceneMain\ntap Btn_Skip\nsleep 1\nquit\n");
  Write(root / "title.txt", "wait LoginObject\nsleep 1\nquit\n");
  // Each later start shows the season's check-in first; a match is the training match that
  // matchmaking offers when no player answers in 20 s (for a new player, the tutorial match),
  // played for some seconds.
  Write(root / "lobby.txt", "tap StartButton\nscene SceneMain\ntap Btn_Close\nsleep 2\nquit\n");
  Write(root / "match.txt",
        "tap StartButton\nscene SceneMain\ntap Btn_Close\nsleep 1\ntap btn_Play\nsleep 40\nquit\n");
  const std::string port = std::to_string(29000 + getpid() % 900);
  auto game = [&](const char* script) {
    return std::vector<std::string>{SKYLATCH_BINARY, "--headless", "--data-dir", data.string(), "--input-script",
                                    (root / script).string(), "--relay-port", port};
  };
  const std::vector<std::string> minimal = {SKYLATCH_MINIMAL_SDL, SKYLATCH_FONT, SKYLATCH_SVG};
  if (!bench::RunProcess(game("first.txt"), root / "first.log").ok) {
    std::fprintf(stderr, "bench_memory: the first start did not reach the lobby (see %s)\n", (root / "first.log").c_str());
    return 1;
  }
  bench::RunFigures base, title, lobby, match;
  for (int i = 0; i < runs; ++i) {
    const auto b = bench::RunProcess(minimal, root / "minimal.log");
    const auto t = bench::RunProcess(game("title.txt"), root / "title.log");
    const auto l = bench::RunProcess(game("lobby.txt"), root / "lobby.log");
    const auto m = bench::RunProcess(game("match.txt"), root / "match.log");
    if (!b.ok || !t.ok || !l.ok || !m.ok) {
      std::fprintf(stderr, "bench_memory: run %d failed (see %s)\n", i, root.c_str());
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
  std::filesystem::remove_all(root);
  return 0;
}
