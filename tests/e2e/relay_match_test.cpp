// A networked match between two headless client processes through skylatch-relay: both
// announce themselves, ignore their own echo and load once, the master starts the match, card
// plays and run packets cross in a fixed turn order, and both print the same digest of the
// rules model after every packet. Then the Demon's process is killed and the Runner wins by its
// ping watchdog.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/services/relay/child_process.h"
#include "tests/support/hang_guard.h"

namespace {

using relay_test::ChildProcess;
constexpr const char* kApp = "6fa459ea-ee8a-3ca4-894e-db77e160355e";

struct Client {
  std::unique_ptr<ChildProcess> process;
  std::vector<std::string> lines;
  // Reads lines until one starts with `prefix`; false after `seconds`.
  bool WaitFor(const std::string& prefix, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      std::string line = process->ReadLine(100);
      if (line.empty()) continue;
      lines.push_back(line);
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::string All() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

TEST(RelayMatch, TwoClientsPlayInStepAndTheSurvivorWinsByTheWatchdog) {
  ChildProcess relay(SKYLATCH_RELAY_BIN, {"--port", "0", "--app-id", kApp});
  const std::string listening = relay.ReadLine(test_support::kHangGuardMs);
  ASSERT_EQ(listening.rfind("listening 127.0.0.1:", 0), 0u) << listening;
  const std::string address = listening.substr(std::string("listening ").size());

  Client demon, runner;
  // Both players share a nickname: the own echo must still be told apart from the opponent.
  demon.process = std::make_unique<ChildProcess>(
      DRIVER_BIN, std::vector<std::string>{"--relay", address, "--app-id", kApp, "--side", "demon", "--nick", "같은이름"});
  runner.process = std::make_unique<ChildProcess>(
      DRIVER_BIN, std::vector<std::string>{"--relay", address, "--app-id", kApp, "--side", "runner", "--nick", "같은이름"});
  const bool demonDone = demon.WaitFor("SCRIPT DONE", test_support::kHangGuardSeconds);
  const bool runnerDone = runner.WaitFor("SCRIPT DONE", demonDone ? test_support::kHangGuardSeconds : 1);
  ASSERT_TRUE(demonDone && runnerDone) << "Demon:\n" << demon.All() << "Runner:\n" << runner.All();

  for (Client* c : {&demon, &runner}) {
    EXPECT_EQ(c->Starting("MATCHED").size(), 1u) << c->All();
    EXPECT_EQ(c->Starting("ANNOUNCED").size(), 1u) << "one load per match; the own echo ignored\n" << c->All();
    EXPECT_EQ(c->Starting("STARTED").size(), 1u) << c->All();
  }
  EXPECT_EQ(demon.Starting("ANNOUNCED")[0], "ANNOUNCED 같은이름 Runner");
  EXPECT_EQ(runner.Starting("ANNOUNCED")[0], "ANNOUNCED 같은이름 Demon");
  const auto demonPackets = demon.Starting("PACKET"), runnerPackets = runner.Starting("PACKET");
  EXPECT_GE(demonPackets.size(), 4u) << "three card plays and the run";
  EXPECT_EQ(demonPackets, runnerPackets) << "the same packets in the same order, the same model after each";
  bool sawCard = false, sawRun = false;
  for (const auto& p : demonPackets) {
    sawCard |= p.find("UseCardResponse") != std::string::npos;
    sawRun |= p.find("PlayRunResponse") != std::string::npos;
  }
  EXPECT_TRUE(sawCard && sawRun);

  demon.process->Signal(SIGKILL);
  ASSERT_TRUE(runner.WaitFor("WINNER", test_support::kHangGuardSeconds)) << runner.All();
  EXPECT_EQ(runner.lines.back(), "WINNER Runner watchdog");
}

}  // namespace
