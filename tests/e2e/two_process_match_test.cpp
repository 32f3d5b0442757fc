// A whole match between two headless game processes over skylatch-relay: a Runner and a Demon,
// each a new guest with its own data and its own backend, meet through the lobby's Play button
// and play through the real match presenter. The content's time limit is cut short, so the
// match ends by the game's own rule for time over (the draw mini-game) within seconds. Both
// must record the same outcome and the same state digest after every packet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/spawn_game.h"
#include "tests/services/relay/child_process.h"
#include "tests/support/hang_guard.h"


namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Game {
  pid_t pid = -1;
  fs::path log;

  ~Game() { Stop(); }
  void Start(const std::vector<std::string>& extra, const fs::path& logFile) {
    log = logFile;
    std::vector<std::string> args = {SKYLATCH_BINARY, "--headless", "--match-digest"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid = e2e::SpawnGame(std::move(args), log);
    ASSERT_NE(pid, -1);
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) != pid; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
  std::string Output() const { return Read(log); }
  // The first line holding `text`, or "".
  std::string LineWith(const std::string& text) const {
    std::istringstream in(Output());
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) return line.substr(line.find(text));
    return "";
  }
  // "CALL HEX" of every packet applied, in order; pings left out (they carry no state, and
  // local timers may change the state between two of them).
  std::vector<std::string> Digests() const {
    std::vector<std::string> out;
    static const std::regex digest(R"(\[digest\] (\S+) ([0-9a-f]{16}))");
    std::istringstream in(Output());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, digest) && m[1] != "SendPing") out.push_back(m[1].str() + " " + m[2].str());
    }
    return out;
  }
};

// The shipped content, with a configuration whose match ends by time within seconds and which
// sends a new player straight to matchmaking (no tutorial, no computer opponent while waiting).
fs::path QuickMatchContent(const fs::path& root) {
  const fs::path source = SKYLATCH_CONTENT, content = root / "content";
  fs::create_directories(content / "charts");
  for (const auto& e : fs::directory_iterator(source))
    if (e.path().filename() != "charts") fs::create_directory_symlink(e.path(), content / e.path().filename());
  for (const auto& e : fs::directory_iterator(source / "charts"))
    if (e.path().filename() != "ConfigMeta.json") fs::create_symlink(e.path(), content / "charts" / e.path().filename());
  std::string config = Read(source / "charts" / "ConfigMeta.json");
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"AUTO_TUTORIAL_ALLOW", "0"},
                                                                                  {"AUTO_MATCHING_AI_TIMER", "600"},
                                                                                  {"TIME_PHASE_1", "3"},
                                                                                  {"TIME_PHASE_2", "6"},
                                                                                  {"MINIGAME_TIMELIMIT", "3000"}}) {
    const std::regex row("\\{\"num\":\"" + key + "\",\"text\":\"[^\"]*\"\\}");
    EXPECT_TRUE(std::regex_search(config, row)) << key;
    config = std::regex_replace(config, row, "{\"num\":\"" + key + "\",\"text\":\"" + value + "\"}");
  }
  std::ofstream(content / "charts" / "ConfigMeta.json") << config;
  return content;
}

std::string NewGuestScript(const std::string& nickname, bool runner) {
  std::string s = "tap GuestLoginButton\ntap NicknameInputField\ntype " + nickname +
                  "\ntap NicknameButton\ntap StartButton\nscene SceneOpening\ntap SkipButton\ntap CloseButton\n"
                  "scene SceneMain\n"
                  // A new player's first lobby opens the how-to-play pages.
                  "tap Btn_Skip\nsleep 1\n";
  // A new player plays the Demon; the Runner picks the first character of the deck page. A
  // page switch ignores touches while it slides, as it does a person's.
  if (runner) s += "tap btn_Deck\nsleep 2\ntap CharacterChip\nsleep 2\ntap btn_Home\nsleep 2\n";
  s += "tap btn_Play\nscene SceneIngame\nsleep 50\n";
  return s;
}

TEST(TwoProcessMatch, RunnerAndDemonPlayToTheSameEndInStep) {
  char tmpl[] = "/tmp/skylatch_match_e2e_XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path content = QuickMatchContent(root);

  relay_test::ChildProcess relay(SKYLATCH_RELAY_BIN, {"--port", "0", "--app-id", "skylatch-local-dev"});
  const std::string listening = relay.ReadLine(test_support::kHangGuardMs);
  ASSERT_EQ(listening.rfind("listening 127.0.0.1:", 0), 0u) << listening;
  const std::string address = listening.substr(std::string("listening ").size());

  Game demon, runner;
  for (auto [game, name, isRunner] : {std::tuple{&demon, "demon", false}, std::tuple{&runner, "runner", true}}) {
    const fs::path script = root / (std::string(name) + ".txt");
    std::ofstream(script) << NewGuestScript(std::string(name) == "demon" ? "Demon2026" : "Runner2026", isRunner);
    game->Start({"--content", content.string(), "--data-dir", (root / name).string(), "--relay", address,
                 "--input-script", script.string()},
                root / (std::string(name) + ".log"));
  }

  const std::string over = "[match] game over: ";
  // Sign-in, opening, lobby, matchmaking and a whole match: several outcomes in a row.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * test_support::kHangGuardSeconds);
  while (std::chrono::steady_clock::now() < until && (demon.LineWith(over).empty() || runner.LineWith(over).empty()))
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string demonEnd = demon.LineWith(over), runnerEnd = runner.LineWith(over);
  ASSERT_FALSE(demonEnd.empty()) << demon.Output();
  ASSERT_FALSE(runnerEnd.empty()) << runner.Output();

  // The same winner and the same final points on both sides; the rank-score part is each
  // side's own and is compared by sign below.
  const std::regex outcome(R"(winner (\w+), points Runner (\d+) Demon (\d+), rank score (-?\d+))");
  std::smatch d, r;
  ASSERT_TRUE(std::regex_search(demonEnd, d, outcome)) << demonEnd;
  ASSERT_TRUE(std::regex_search(runnerEnd, r, outcome)) << runnerEnd;
  EXPECT_EQ(d[1], r[1]);
  EXPECT_NE(d[1], "None");
  EXPECT_EQ(d[2], r[2]);
  EXPECT_EQ(d[3], r[3]);
  const int demonScore = std::stoi(d[4]), runnerScore = std::stoi(r[4]);
  EXPECT_EQ(demonScore, -runnerScore) << "one side's gain is the other's loss";

  // The mini-game decided it, on the Runner's client alone, and the Demon's client applied the
  // result it was sent; neither ended by a network victory (a missed ping, a lost opponent).
  EXPECT_NE(runner.LineWith("[match] mini-game: decided: "), "") << runner.Output();
  EXPECT_EQ(demon.LineWith("[match] mini-game: decided: "), "") << demon.Output();
  EXPECT_NE(demon.LineWith("[match] mini-game: the decider's result: " + d[1].str()), "") << demon.Output();
  for (const Game* g : {&demon, &runner}) EXPECT_EQ(g->LineWith("[match] network victory"), "") << g->Output();

  // Both count the match clock, and so the time phases, from the master's start.
  const std::string clock = "[match] clock starts at tick ";
  EXPECT_FALSE(demon.LineWith(clock).empty());
  EXPECT_EQ(demon.LineWith(clock), runner.LineWith(clock));

  const auto demonDigests = demon.Digests(), runnerDigests = runner.Digests();
  EXPECT_FALSE(demonDigests.empty());
  EXPECT_EQ(demonDigests, runnerDigests);

  demon.Stop();
  runner.Stop();
  // A failed run keeps both games' logs for a look.
  if (HasFailure()) std::printf("the games' logs are in %s\n", root.c_str());
  else fs::remove_all(root);
}

}  // namespace
