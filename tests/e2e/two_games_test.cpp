// Two game processes on one machine: the first starts the relay (a process of its own), the
// second finds it, so two windows can meet; the second keeps its player data apart from the
// first's. The relay outlives the first window while another game uses it.
// The games sign in to the relay only when a search starts (the match e2e test covers that).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/spawn_game.h"
#include "tests/support/hang_guard.h"

namespace {

struct Game {
  pid_t pid = -1;
  std::string log;

  ~Game() { Stop(); }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  std::string Output() const {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits up to `seconds` for the text to appear in the game's output.
  bool WaitFor(const std::string& text, double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

// Starts a headless game paced at 60 frames a second until stopped.
void Start(Game& game, const std::string& data_dir, const std::string& log, int relay_port) {
  game.log = log;
  std::vector<std::string> args = {SKYLATCH_BINARY, "--headless", "--data-dir", data_dir,
                                   "--relay-port", std::to_string(relay_port)};
  game.pid = e2e::SpawnGame(std::move(args), log);
  ASSERT_NE(game.pid, -1);
}

TEST(TwoGames, SecondGameFindsTheFirstGamesRelay) {
  char tmpl[] = "/tmp/skylatch_e2e_XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl);
  const int port = e2e::FreeUdpPort();
  ASSERT_NE(port, 0);

  Game first, second, third;
  Start(first, (root / "first").string(), (root / "first.log").string(), port);
  ASSERT_TRUE(first.WaitFor("[net] relay started on 127.0.0.1:" + std::to_string(port), test_support::kHangGuardSeconds)) << first.Output();
  // The relay's process, to end it with the test.
  pid_t relay = -1;
  const std::string own = "as its own process ";
  if (const auto at = first.Output().find(own); at != std::string::npos)
    relay = static_cast<pid_t>(std::atoi(first.Output().c_str() + at + own.size()));

  // Started the way a second scripts/run starts: with the same data folder.
  Start(second, (root / "first").string(), (root / "second.log").string(), port);
  EXPECT_TRUE(second.WaitFor("this one keeps its data in " + (root / "first" / "window-2").string(), test_support::kHangGuardSeconds))
      << second.Output();
  EXPECT_TRUE(second.WaitFor("[net] found the relay already running on 127.0.0.1:" + std::to_string(port), test_support::kHangGuardSeconds))
      << second.Output();

  // Closing the first window leaves the relay to the games still on the machine.
  first.Stop();
  Start(third, (root / "third").string(), (root / "third.log").string(), port);
  EXPECT_TRUE(third.WaitFor("[net] found the relay already running on 127.0.0.1:" + std::to_string(port), test_support::kHangGuardSeconds))
      << third.Output();

  third.Stop();
  second.Stop();
  EXPECT_GT(relay, 0) << first.Output();
  if (relay > 0) kill(relay, SIGTERM);
  std::filesystem::remove_all(root);
}

}  // namespace
