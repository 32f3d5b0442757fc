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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/title/process_run.h"

namespace {

constexpr double kStartWaits = 2.0;

void Write(const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char tmpl[] = "/tmp/skylatch_bench_title_XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl);
  const auto data = root / "player";
  Write(root / "first.txt",
        "tap GuestLoginButton\ntap NicknameInputField\ntype BenchRunner\ntap NicknameButton\ntap StartButton\n"
        "scene SceneOpening\ntap SkipButton\ntap CloseButton\nscene SceneMain\nquit\n");
  Write(root / "title.txt", "wait LoginObject\nquit\n");
  Write(root / "lobby.txt", "tap StartButton\nscene SceneMain\nquit\n");
  const std::string port = std::to_string(29000 + getpid() % 900);
  auto game = [&](const char* script) {
    return std::vector<std::string>{SKYLATCH_BINARY, "--headless", "--data-dir", data.string(), "--input-script",
                                    (root / script).string(), "--relay-port", port};
  };
  const std::vector<std::string> minimal = {SKYLATCH_MINIMAL_SDL, SKYLATCH_FONT, SKYLATCH_SVG};
  if (!bench::RunProcess(game("first.txt"), root / "first.log").ok) {
    std::fprintf(stderr, "bench_title: the first start did not reach the lobby (see %s)\n", (root / "first.log").c_str());
    return 1;
  }
  bench::RunFigures base, title, lobby;
  for (int i = 0; i < runs; ++i) {
    const auto b = bench::RunProcess(minimal, root / "minimal.log");
    const auto t = bench::RunProcess(game("title.txt"), root / "title.log");
    const auto l = bench::RunProcess(game("lobby.txt"), root / "lobby.log");
    if (!b.ok || !t.ok || !l.ok) {
      std::fprintf(stderr, "bench_title: run %d failed (see %s)\n", i, root.c_str());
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
  std::filesystem::remove_all(root);
  return 0;
}
