// A whole match between two headless game processes over skylatch-relay: a Runner and a Demon,
// each a new guest with its own data and its own backend, meet through the lobby's Play button
// and play through the real match presenter. The content's time limit is cut short, so the
// match ends by the game's own rule for time over (the draw mini-game) within seconds. Both
// must record the same outcome and the same state digest after every packet.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/quick_content.h"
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

// The shipped content, with a configuration whose match ends by time within seconds (or, with
// `timeOver` false, long after any test) and which sends a new player straight to matchmaking
// (no tutorial, no computer opponent while waiting).
fs::path QuickMatchContent(const fs::path& root, bool timeOver = true) {
  return e2e::ContentWithConfig(root, SKYLATCH_CONTENT,
                                {{"AUTO_TUTORIAL_ALLOW", "0"},
                                 {"AUTO_MATCHING_AI_TIMER", "600"},
                                 {"TIME_PHASE_1", timeOver ? "3" : "900"},
                                 {"TIME_PHASE_2", timeOver ? "6" : "1800"},
                                 {"MINIGAME_TIMELIMIT", "3000"}});
}

// `inMatch`: what the player does once the match scene is up (by default, nothing for 50 s).
std::string NewGuestScript(const std::string& nickname, bool runner, const std::string& inMatch = "sleep 50\n") {
  std::string s = "tap GuestLoginButton\ntap NicknameInputField\ntype " + nickname +
                  "\ntap NicknameButton\ntap StartButton\nscene SceneOpening\ntap SkipButton\ntap CloseButton\n"
                  "scene SceneMain\n"
                  // A new player's first lobby opens the how-to-play pages.
                  "tap Btn_Skip\nsleep 1\n";
  // A new player plays the Demon; the Runner taps left of the middle card of the deck page's
  // carousel twice, to its first character. A page switch ignores touches while it slides,
  // as it does a person's.
  if (runner)
    s += "tap btn_Deck\nsleep 3\ndrag 120 514 120 514 0\nsleep 2\ndrag 120 514 120 514 0\nsleep 2\ntap btn_Home\nsleep 2\n";
  s += "tap PlayButton\nscene SceneIngame\n" + inMatch;
  return s;
}

// The relay's address once it listens.
std::string RelayAddress(relay_test::ChildProcess& relay) {
  const std::string listening = relay.ReadLine(test_support::kHangGuardMs);
  EXPECT_EQ(listening.rfind("listening 127.0.0.1:", 0), 0u) << listening;
  return listening.substr(std::min(listening.size(), std::string("listening ").size()));
}

void StartGame(Game& game, const fs::path& root, const std::string& name, const fs::path& content,
               const std::string& relay, const std::string& script, const std::vector<std::string>& extra = {}) {
  const fs::path file = root / (name + ".txt");
  std::ofstream(file) << script;
  std::vector<std::string> args = {"--content", content.string(), "--data-dir", (root / name).string(), "--relay",
                                   relay, "--input-script", file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  game.Start(args, root / (name + ".log"));
}

TEST(TwoProcessMatch, RunnerAndDemonPlayToTheSameEndInStep) {
  char tmpl[] = "/tmp/skylatch_match_e2e_XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path content = QuickMatchContent(root);

  relay_test::ChildProcess relay(SKYLATCH_RELAY_BIN, {"--port", "0", "--app-id", "skylatch-local-dev"});
  const std::string address = RelayAddress(relay);
  ASSERT_FALSE(HasFailure());

  Game demon, runner;
  StartGame(demon, root, "demon", content, address, NewGuestScript("Demon2026", false));
  StartGame(runner, root, "runner", content, address, NewGuestScript("Runner2026", true));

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

// The relay is killed in the middle of a match: neither side may score it. Both lose the relay
// at once, so both take the error exit (and neither reads the other's silence as a win).
TEST(TwoProcessMatch, TheRelayDyingMidMatchIsNoOnesWin) {
  char tmpl[] = "/tmp/skylatch_match_e2e_XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path content = QuickMatchContent(root, false);

  relay_test::ChildProcess relay(SKYLATCH_RELAY_BIN, {"--port", "0", "--app-id", "skylatch-local-dev"});
  const std::string address = RelayAddress(relay);
  ASSERT_FALSE(HasFailure());

  Game demon, runner;
  StartGame(demon, root, "demon", content, address, NewGuestScript("Demon2027", false));
  StartGame(runner, root, "runner", content, address, NewGuestScript("Runner2027", true));
  const std::string clock = "[match] clock starts at tick ";
  auto both = [&](const std::string& text, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until && (demon.LineWith(text).empty() || runner.LineWith(text).empty()))
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return !demon.LineWith(text).empty() && !runner.LineWith(text).empty();
  };
  ASSERT_TRUE(both(clock, 100)) << demon.Output() << runner.Output();
  // A few pings each way, so each side's watchdog has counted from the other's.
  std::this_thread::sleep_for(std::chrono::seconds(7));
  relay.Signal(SIGKILL);

  EXPECT_TRUE(both("[net] the relay was lost mid-match", 60)) << demon.Output() << runner.Output();
  for (const Game* g : {&demon, &runner}) {
    EXPECT_EQ(g->LineWith("[match] network victory"), "") << g->Output();
    EXPECT_EQ(g->LineWith("[match] game over: "), "") << g->Output();
  }
  demon.Stop();
  runner.Stop();
  if (HasFailure()) std::printf("the games' logs are in %s\n", root.c_str());
  else fs::remove_all(root);
}

// The Demon's player touches the top bar's exit in the middle of the match, is asked, and gives
// up: it goes back to the lobby with no win, and the Runner's client wins by the victory call.
TEST(TwoProcessMatch, ThePlayerWhoGivesUpLeavesAndTheOtherWins) {
  char tmpl[] = "/tmp/skylatch_match_e2e_XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path content = QuickMatchContent(root, false);

  relay_test::ChildProcess relay(SKYLATCH_RELAY_BIN, {"--port", "0", "--app-id", "skylatch-local-dev"});
  const std::string address = RelayAddress(relay);
  ASSERT_FALSE(HasFailure());

  Game demon, runner;
  const fs::path question = root / "give_up_question.png";
  StartGame(demon, root, "demon", content, address,
            NewGuestScript("Demon2026", false,
                           "sleep 6\ntap MenuExit\nwait OKBtn\nsleep 1\nshot " + question.string() +
                               "\ntap OKBtn\nscene SceneMain\nsleep 2\nquit\n"),
            {"--screenshot", (root / "demon_last.png").string(), "--frames", "100000000"});
  StartGame(runner, root, "runner", content, address, NewGuestScript("Runner2026", true));

  const std::string over = "[match] game over: ";
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * test_support::kHangGuardSeconds);
  while (std::chrono::steady_clock::now() < until && runner.LineWith(over).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(runner.LineWith("[match] network victory"), "") << runner.Output();
  EXPECT_NE(runner.LineWith(over + "winner Runner"), "") << runner.Output();
  const auto gaveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(test_support::kHangGuardSeconds);
  while (std::chrono::steady_clock::now() < gaveUp && demon.LineWith("[match] gave up").empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(demon.LineWith("[match] gave up"), "") << demon.Output();
  EXPECT_EQ(demon.LineWith(over), "") << "the player who gave up records no end of its own";
  EXPECT_TRUE(fs::exists(question)) << demon.Output();

  demon.Stop();
  runner.Stop();
  // The question's screenshot stays for a look in screenshots/ of the build.
  if (fs::exists(question)) {
    const char* build = std::getenv("SKYLATCH_BUILD_DIR");
    const fs::path shots = fs::path(build ? build : ".") / "screenshots";
    fs::create_directories(shots);
    fs::copy_file(question, shots / "match_give_up_networked.png", fs::copy_options::overwrite_existing);
  }
  if (HasFailure()) std::printf("the games' logs are in %s\n", root.c_str());
  else fs::remove_all(root);
}

}  // namespace
