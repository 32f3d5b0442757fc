// The relay embedded in a game process, on real loopback sockets.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "services/relay/embedded/embedded_relay.h"
#include "services/relay/embedded/relay_process.h"
#include "tests/support/hang_guard.h"

namespace relay_test {
namespace {

constexpr const char* kApp = "3b241101-e2bb-4255-8caf-4136c566a962";

// `probe_ms`: how long a start on a taken port waits for a relay there to answer. Where one
// answers, the start returns with the answer, so only a hang meets the bound; where none can,
// the whole wait passes, so that case keeps it short.
relay::EmbeddedRelayOptions Options(uint16_t port, const char* app = kApp,
                                    uint32_t probe_ms = test_support::kHangGuardMs) {
  relay::EmbeddedRelayOptions o;
  o.port = port;
  o.app_id = app;
  o.probe_timeout_ms = probe_ms;
  return o;
}

// Services all the clients on the test's thread, about once a millisecond, until done holds. The
// condition is checked after each round, and false means the hang guard ran out.
bool Pump(std::vector<relay::Client*> clients, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(test_support::kHangGuardSeconds);
  while (std::chrono::steady_clock::now() < until) {
    for (auto* c : clients) c->Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Keeps the cause of the latest disconnect; None means that none has been reported.
struct Cause : relay::Callbacks {
  void OnDisconnected(relay::DisconnectCause c) override { cause = c; }
  relay::DisconnectCause cause = relay::DisconnectCause::None;
};

TEST(EmbeddedRelay, SecondGameFindsTheFirstOnesRelayAndTheyMeet) {
  relay::EmbeddedRelay first, second, other_app;
  std::string message;
  // Port 0 leaves the choice to the system, so parallel test runs do not collide; Port() then
  // tells which one it got.
  ASSERT_EQ(first.Start(Options(0), &message), relay::EmbeddedRelay::Status::Started) << message;
  const uint16_t port = first.Port();
  EXPECT_EQ(second.Start(Options(port), &message), relay::EmbeddedRelay::Status::FoundExisting) << message;
  EXPECT_EQ(second.Port(), port);
  // The port is the same and only the application id differs: a relay that answers for another
  // application must not be taken for one's own.
  EXPECT_EQ(other_app.Start(Options(port, "another-app"), &message), relay::EmbeddedRelay::Status::Failed);
  EXPECT_NE(message.find("another application"), std::string::npos) << message;

  relay::Client demon(relay::MakeEnetTransport("127.0.0.1", first.Port()));
  // The runner takes its port from the second game's object, as a real second game would, and
  // still lands on the first one's relay.
  relay::Client runner(relay::MakeEnetTransport("127.0.0.1", second.Port()));
  Cause demon_cause, runner_cause;
  demon.AddCallbackTarget(&demon_cause);
  runner.AddCallbackTarget(&runner_cause);
  ASSERT_TRUE(demon.Connect(kApp, "Demon"));
  ASSERT_TRUE(runner.Connect(kApp, "Runner"));
  ASSERT_TRUE(Pump({&demon, &runner}, [&] { return demon.IsConnected() && runner.IsConnected(); }));
  ASSERT_TRUE(demon.CreateRoom("room", relay::RoomOptions{2, 0, true, true, {}}));
  ASSERT_TRUE(Pump({&demon, &runner}, [&] { return demon.InRoom(); }));
  ASSERT_TRUE(runner.JoinRoom("room"));
  std::string got;
  // Registered before the runner is seen in the room, so its call cannot arrive ahead of the
  // receiver.
  auto token = demon.RegisterReceiver("InitInGame", [&](const relay::RpcCall& c) { got = c.argument.value_or(""); });
  ASSERT_TRUE(Pump({&demon, &runner}, [&] { return runner.InRoom(); }));
  ASSERT_TRUE(runner.Rpc("InitInGame", std::string("{\"nickName\":\"Runner\"}")));
  ASSERT_TRUE(Pump({&demon, &runner}, [&] { return !got.empty(); }));
  EXPECT_EQ(got, "{\"nickName\":\"Runner\"}");

  // Stopping with both clients connected must tell them so: they see ServerShutdown, not a
  // time-out.
  first.Stop();
  EXPECT_EQ(first.GetStatus(), relay::EmbeddedRelay::Status::Stopped);
  ASSERT_TRUE(Pump({&demon, &runner}, [&] { return !demon.IsConnected() && !runner.IsConnected(); }));
  EXPECT_EQ(demon_cause.cause, relay::DisconnectCause::ServerShutdown);
  EXPECT_EQ(runner_cause.cause, relay::DisconnectCause::ServerShutdown);
}

TEST(EmbeddedRelay, PortHeldBySomethingElseFails) {
  // This socket holds a port but never reads or answers, so the start waits out its whole probe;
  // hence 500 ms instead of the hang guard.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The bind was to port 0, so the number the kernel picked has to be read back.
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  relay::EmbeddedRelay relay;
  std::string message;
  EXPECT_EQ(relay.Start(Options(ntohs(addr.sin_port), kApp, 500), &message), relay::EmbeddedRelay::Status::Failed);
  EXPECT_NE(message.find("no relay answers"), std::string::npos) << message;
  close(fd);
}

// A free loopback UDP port (free when asked; the test takes it at once).
uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // UDP keeps no state after a close, so the port can be bound again at once.
  close(fd);
  return ntohs(addr.sin_port);
}

// Looks every 50 ms whether the port can be taken, which is how the tests notice that a relay in
// another process has ended.
bool PortFreedWithin(uint16_t port, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (relay::LoopbackUdpPortFree(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(EmbeddedRelay, ARelayProcessOutlivesTheGameThatStartedItAndStopsOnceNoGameUsesIt) {
  const uint16_t port = FreePort();
  auto options = Options(port);
  // With a program set, the relay runs as a process of its own; the positive ProcessId below
  // confirms it.
  options.relay_program = SKYLATCH_RELAY_BIN;
  // Two seconds is well under the five the test waits with a game connected, so a relay that
  // ignored its clients would be gone by then.
  options.exit_when_idle_seconds = 2;
  std::string message;
  auto first = std::make_unique<relay::EmbeddedRelay>();
  ASSERT_EQ(first->Start(options, &message), relay::EmbeddedRelay::Status::Started) << message;
  const pid_t pid = first->ProcessId();
  ASSERT_GT(pid, 0) << message;

  relay::Client other_game(relay::MakeEnetTransport("127.0.0.1", port));
  ASSERT_TRUE(other_game.Connect(kApp, "Runner"));
  ASSERT_TRUE(Pump({&other_game}, [&] { return other_game.IsConnected(); }));
  // The game that started it quits: the other one keeps its relay.
  first->Stop();
  // The object is destroyed as well as stopped, so neither Stop nor the destructor may end the
  // relay process.
  first.reset();
  // Five seconds, past the idle time: the relay must not stop while a game is on it.
  const auto past_idle = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The condition is only a clock. Pumping instead of sleeping keeps the client serviced, so the
  // connection does not fall silent during the wait.
  Pump({&other_game}, [&] { return std::chrono::steady_clock::now() >= past_idle; });
  EXPECT_TRUE(other_game.IsConnected());
  relay::EmbeddedRelay second;
  // The second game finds the relay through the port alone; the object that started it no longer
  // exists.
  EXPECT_EQ(second.Start(options, &message), relay::EmbeddedRelay::Status::FoundExisting) << message;

  // The last game leaves: it stops by itself.
  other_game.Disconnect();
  Pump({&other_game}, [&] { return !other_game.IsConnected(); });
  // Thirty seconds against an idle time of two leaves room for a slow machine, and the wait ends
  // as soon as the port is free.
  EXPECT_TRUE(PortFreedWithin(port, 30)) << "the idle relay stopped";
  // A game about to search starts it again.
  EXPECT_TRUE(second.EnsureRunning(&message)) << message;
  // The port being taken again shows that a relay really runs, beyond what EnsureRunning reports.
  EXPECT_FALSE(relay::LoopbackUdpPortFree(port));
  // The check matters: kill with pid 0 would signal the test's whole process group, and -1 every
  // process it may signal.
  if (second.ProcessId() > 0) kill(second.ProcessId(), SIGTERM);
  // Waiting for the port here keeps the restarted relay from outliving the test.
  EXPECT_TRUE(PortFreedWithin(port, 30));
}

}  // namespace
}  // namespace relay_test
