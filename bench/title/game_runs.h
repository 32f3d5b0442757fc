#pragma once
// The set-up the whole-program benchmarks share: a scratch folder with the input scripts, the
// game's arguments for a script, the minimal program's arguments, and the first start that
// makes the player (a guest who has skipped the opening) whose later starts are measured.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/title/process_run.h"

namespace bench {

class GameRuns {
 public:
  // `name` names the scratch folder; it stays for its logs unless Remove() is called.
  explicit GameRuns(const std::string& name) {
    std::string tmpl = "/tmp/skylatch_" + name + "_XXXXXX";
    root_ = mkdtemp(tmpl.data());
  }
  GameRuns(const GameRuns&) = delete;
  GameRuns& operator=(const GameRuns&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  void Remove() const { std::filesystem::remove_all(root_); }
  void Write(const char* script, const std::string& text) const { std::ofstream(root_ / script) << text; }

  // A new guest who skips the opening and stops in the lobby after `in_lobby`.
  bool FirstStart(const std::string& in_lobby) const {
    Write("first.txt",
          "tap GuestLoginButton\ntap NicknameInputField\ntype BenchRunner\ntap NicknameButton\ntap StartButton\n"
          "scene SceneOpening\ntap SkipButton\ntap CloseButton\nscene SceneMain\n" + in_lobby + "quit\n");
    return Run("first.txt").ok;
  }
  // The game on the scratch player's data, with `script` as its input; its output in SCRIPT.log.
  ProcessRun Run(const char* script) const {
    const std::vector<std::string> args{SKYLATCH_BINARY, "--headless", "--data-dir", (root_ / "player").string(),
                                        "--input-script", (root_ / script).string(), "--relay-port", port_};
    return RunProcess(args, root_ / (std::string(script) + ".log"));
  }
  // The same, drawn offscreen at the 1080 x 1920 reference size in place of the null driver, so
  // every texture shown holds its pixels (and a renderer copy) as on a player's screen.
  ProcessRun RunDrawn(const char* script) const {
    const std::vector<std::string> args{SKYLATCH_BINARY, "--screenshot", (root_ / (std::string(script) + ".png")).string(),
                                        "--frames", "100000000", "--data-dir", (root_ / "player").string(),
                                        "--input-script", (root_ / script).string(), "--relay-port", port_};
    return RunProcess(args, root_ / (std::string(script) + ".drawn.log"));
  }
  ProcessRun RunMinimal() const {
    return RunProcess({SKYLATCH_MINIMAL_SDL, SKYLATCH_FONT, SKYLATCH_SVG}, root_ / "minimal.log");
  }

 private:
  std::filesystem::path root_;
  std::string port_ = std::to_string(29000 + getpid() % 900);
};

}  // namespace bench
