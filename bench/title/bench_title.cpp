// Cold start of the game, headless, with the backend inside the process: the time from
// process start to the lobby on a second start (stored sign-in, charts already patched, one
// start touch) against the time to the title screen alone. Whole-program runs; each figure
// is the median of several runs measured in this same run, and the ratio is printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawn to exit; negative when the run failed.
double TimedRun(const std::filesystem::path& data, const std::filesystem::path& script, const std::filesystem::path& log) {
  std::vector<std::string> args = {SKYLATCH_BINARY, "--headless", "--data-dir", data.string(), "--input-script", script.string(),
                                   "--relay-port", std::to_string(29000 + getpid() % 900)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, SKYLATCH_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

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
  if (TimedRun(data, root / "first.txt", root / "first.log") < 0) {
    std::fprintf(stderr, "bench_title: the first start did not reach the lobby (see %s)\n", (root / "first.log").c_str());
    return 1;
  }
  std::vector<double> title, lobby;
  for (int i = 0; i < runs; ++i) {
    const double t = TimedRun(data, root / "title.txt", root / "title.log");
    const double l = TimedRun(data, root / "lobby.txt", root / "lobby.log");
    if (t < 0 || l < 0) {
      std::fprintf(stderr, "bench_title: run %d failed (see %s)\n", i, root.c_str());
      return 1;
    }
    title.push_back(t);
    lobby.push_back(l);
  }
  const double mt = Median(title), ml = Median(lobby);
  std::printf("cold start, %d runs each (median)\n", runs);
  std::printf("  baseline: process start -> title screen        %.3f s\n", mt);
  std::printf("  second start: process start -> lobby scene     %.3f s\n", ml);
  std::printf("  ratio lobby / title                            %.2f\n", ml / mt);
  std::filesystem::remove_all(root);
  return 0;
}
