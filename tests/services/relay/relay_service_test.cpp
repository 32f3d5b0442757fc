// Clients over ENet against a real skylatch-relay on a loopback port.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "tests/services/relay/child_process.h"
#include "tests/support/hang_guard.h"

namespace relay_test {
namespace {

using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;
constexpr const char* kApp = "6fa459ea-ee8a-3ca4-894e-db77e160355e";

// Starts the relay on a free port (it prints the port it bound).
class RelayProcess {
 public:
  // Returns once the relay has printed its address or the guard time is up, so a test that gets a
  // port can connect at once. Extra options follow the fixed ones.
  explicit RelayProcess(std::vector<std::string> extra) {
    std::vector<std::string> args{"--port", "0", "--app-id", kApp};
    args.insert(args.end(), extra.begin(), extra.end());
    process_ = std::make_unique<ChildProcess>(SKYLATCH_RELAY_BIN, args);
    const std::string line = process_->ReadLine(test_support::kHangGuardMs);
    const auto colon = line.rfind(':');
    if (line.rfind("listening 127.0.0.1:", 0) == 0 && colon != std::string::npos) {
      port_ = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
    }
  }
  uint16_t Port() const { return port_; }
  ChildProcess& Process() { return *process_; }

 private:
  std::unique_ptr<ChildProcess> process_;
  uint16_t port_ = 0;
};

// Turns callbacks into text lines in the order they come, so a test can compare a whole history or
// look for one event.
struct Events : relay::Callbacks {
  void OnConnectedToMaster() override { lines.push_back("master"); }
  void OnDisconnected(relay::DisconnectCause c) override { lines.push_back(std::string("disconnected: ") + relay::ToString(c)); }
  void OnJoinedRoom() override { lines.push_back("joined"); }
  void OnPlayerEnteredRoom(const relay::Player& p) override { lines.push_back("entered " + p.nickname); }
  void OnPlayerLeftRoom(const relay::Player& p) override { lines.push_back("left " + p.nickname); }
  // Matches a whole line anywhere in the history. Lines are not removed, so once an event was seen
  // this stays true.
  bool Saw(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
  Lines lines;
};

// One client with its event log. The client holds the address of events, so a Net has to stay
// where it was built; the helpers therefore take pointers or references.
struct Net {
  explicit Net(uint16_t port, std::string nick) : nickname(std::move(nick)) {
    client = std::make_unique<relay::Client>(relay::MakeEnetTransport("127.0.0.1", port, 3000),
                                             relay::ClientOptions{{}, 3000, 4096});
    client->AddCallbackTarget(&events);
  }
  // net->X reaches the client, while net.events and net.nickname are the wrapper's own.
  relay::Client* operator->() { return client.get(); }
  std::string nickname;
  std::unique_ptr<relay::Client> client;
  Events events;
};

// Services every client until done() holds or the deadline passes.
bool PumpUntil(std::vector<Net*> nets, const std::function<bool()>& done, int timeout_ms = test_support::kHangGuardMs) {
  // A client makes progress only while it is serviced, so list every client the condition depends
  // on. The condition is checked after each round, and a timeout of 0 returns false without
  // checking it.
  const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < until) {
    for (Net* n : nets) n->client->Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The assertions end this helper, not the calling test, which goes on with a failure recorded.
void Connect(std::vector<Net*> nets) {
  for (Net* n : nets) ASSERT_TRUE((*n)->Connect(kApp, n->nickname));
  ASSERT_TRUE(PumpUntil(nets, [&] {
    return std::all_of(nets.begin(), nets.end(), [](Net* n) { return (*n)->IsConnected(); });
  }));
}

// The first client creates the room and is waited for, because the others can join only once it
// exists. It returns when each client sees all the players, so a call sent next has its receivers.
// max_players must be at least the number of clients.
void Meet(std::vector<Net*> nets, const std::string& room, uint8_t max_players) {
  Connect(nets);
  relay::RoomOptions options;
  options.max_players = max_players;
  ASSERT_TRUE(nets[0]->client->CreateRoom(room, options));
  ASSERT_TRUE(PumpUntil(nets, [&] { return nets[0]->client->InRoom(); }));
  for (size_t i = 1; i < nets.size(); ++i) ASSERT_TRUE(nets[i]->client->JoinRoom(room));
  ASSERT_TRUE(PumpUntil(nets, [&] {
    return std::all_of(nets.begin(), nets.end(), [&](Net* n) {
      return (*n)->InRoom() && (*n)->CurrentRoom()->players.size() == nets.size();
    });
  }));
}

// Sends one call from `from` and checks that `to` receives it.
void ExpectCallArrives(Net& from, Net& to, const std::string& argument) {
  bool arrived = false;
  // Compares the argument, so a late call from an earlier check is not taken for this one. Give
  // each check its own text.
  auto token = to->RegisterReceiver("Check", [&](const relay::RpcCall& c) { arrived = c.argument == argument; });
  ASSERT_TRUE(from->Rpc("Check", argument));
  EXPECT_TRUE(PumpUntil({&from, &to}, [&] { return arrived; })) << argument;
}

TEST(RelayService, TwoClientsExchangeAThousandCallsInOrder) {
  // Far above the 1000 calls sent in a burst below, which must not count as a flood.
  RelayProcess relay({"--rate-limit", "5000"});
  ASSERT_NE(relay.Port(), 0);
  Net demon(relay.Port(), "Demon"), runner(relay.Port(), "Runner");
  Meet({&demon, &runner}, "room_Demon_1", 2);
  Lines got;
  auto token = runner->RegisterReceiver("UseCardResponse", [&](const relay::RpcCall& c) {
    got.push_back(std::to_string(c.sender_actor_id) + ":" + c.argument.value_or("<none>"));
  });
  Lines expected;
  const std::string stamp = std::to_string(demon->LocalPlayer().actor_id);
  for (int i = 0; i < 1000; ++i) {
    const std::string arg = "{\"instantId\":" + std::to_string(i) + "}";
    ASSERT_TRUE(demon->Rpc("UseCardResponse", arg));
    expected.push_back(stamp + ":" + arg);
    // True at i = 49, 99 and so on up to 999, so the calls leave in 20 batches and not one by one.
    if (i % 50 == 49) {  // a frame every 50 calls
      demon->Service();
      runner->Service();
    }
  }
  ASSERT_TRUE(PumpUntil({&demon, &runner}, [&] { return got.size() >= expected.size(); }))
      << got.size() << " of 1000";
  // The wait above looks just at the number of calls. This comparison finds a wrong order, a wrong
  // sender, or a lost and a repeated call that cancel out.
  EXPECT_EQ(got, expected);
}

TEST(RelayService, KilledClientLeavesTheRoomWithinTheTimeOut) {
  constexpr int kTimeoutMs = 1000;
  RelayProcess relay({"--player-timeout-ms", std::to_string(kTimeoutMs)});
  ASSERT_NE(relay.Port(), 0);
  Net demon(relay.Port(), "Demon");
  Connect({&demon});
  ASSERT_TRUE(demon->CreateRoom("r", relay::RoomOptions{2, 0, true, true, {}}));
  ASSERT_TRUE(PumpUntil({&demon}, [&] { return demon->InRoom(); }));

  // A process of its own, so that it can die without a goodbye. A client in this process could not
  // be killed alone.
  ChildProcess runner(RELAY_TEST_PEER_BIN, {std::to_string(relay.Port()), kApp, "r", "Runner"});
  ASSERT_TRUE(PumpUntil({&demon}, [&] { return demon.events.Saw("entered Runner"); }));
  ASSERT_EQ(runner.ReadLine(test_support::kHangGuardMs), "in room");

  // SIGKILL cannot be caught, so the peer sends no farewell and the relay has to notice its
  // silence.
  runner.Signal(SIGKILL);
  const auto killed = Clock::now();
  EXPECT_TRUE(PumpUntil({&demon}, [&] { return demon.events.Saw("left Runner"); }));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
  RecordProperty("player_left_after_ms", std::to_string(waited));
  // Not a speed check: only the option's time-out, not the relay's default of ten seconds,
  // can have dropped the player this early, however slow the machine.
  constexpr int kDefaultTimeoutMs = 10000;
  EXPECT_LT(waited, kDefaultTimeoutMs) << "the --player-timeout-ms option took no effect";
  // Demon was serviced during the whole wait, so the same time-out must have left it alone.
  EXPECT_TRUE(demon->IsMasterClient());
  EXPECT_TRUE(demon->IsConnected());
}

TEST(RelayService, BadPeersAreRefusedWithoutHarmingTheRoom) {
  RelayProcess relay({"--max-message-bytes", "4096", "--rate-limit", "300"});
  ASSERT_NE(relay.Port(), 0);
  Net a(relay.Port(), "A"), b(relay.Port(), "B"), flooder(relay.Port(), "F");
  Meet({&a, &b, &flooder}, "r", 3);

  // A wrong application id.
  Net intruder(relay.Port(), "Intruder");
  // Connect succeeds locally, as the id is judged by the relay. The refusal comes later, as a
  // disconnect event.
  ASSERT_TRUE(intruder->Connect("not-our-app", "Intruder"));
  ASSERT_TRUE(PumpUntil({&a, &b, &intruder}, [&] { return !intruder.events.lines.empty(); }));
  // Compares the full history, so a "master" line before the refusal would fail: the intruder must
  // not be connected even briefly.
  EXPECT_EQ(intruder.events.lines, (Lines{"disconnected: invalid application id"}));
  ExpectCallArrives(a, b, "after intruder");

  // An oversized call is dropped; its sender stays and its next call goes through.
  int big_seen = 0;
  auto big = b->RegisterReceiver("Big", [&](const relay::RpcCall&) { ++big_seen; });
  // 64 KiB is 16 times the relay's limit of 4096 bytes, yet the client accepts the call, so the
  // relay is what has to drop it.
  ASSERT_TRUE(a->Rpc("Big", std::string(64 * 1024, 'x')));
  // Also makes the zero count below meaningful. Calls arrive in order, so once this later one is
  // here, the big one would have been seen.
  ExpectCallArrives(a, b, "after oversized");
  EXPECT_EQ(big_seen, 0);
  EXPECT_TRUE(a->InRoom());

  // A flood disconnects the flooder only.
  for (int i = 0; i < 1000; ++i) flooder->Rpc("Spam", std::to_string(i));
  // The 1000 calls were made without servicing the flooder between them, so they go out in a burst
  // against a limit of 300 a second. It is serviced here too, to hear why it was dropped.
  ASSERT_TRUE(PumpUntil({&a, &b, &flooder}, [&] { return a.events.Saw("left F") && b.events.Saw("left F"); }));
  EXPECT_TRUE(flooder.events.Saw("disconnected: rate limited"));
  ExpectCallArrives(a, b, "after flood");
  ExpectCallArrives(b, a, "and back");
  EXPECT_FALSE(a.events.Saw("disconnected: rate limited"));
}

TEST(RelayService, SigtermStopsTheRelayCleanly) {
  RelayProcess relay({});
  ASSERT_NE(relay.Port(), 0);
  Net a(relay.Port(), "A"), b(relay.Port(), "B");
  Meet({&a, &b}, "r", 2);
  relay.Process().Signal(SIGTERM);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a->IsConnected() && !b->IsConnected(); }));
  EXPECT_TRUE(a.events.Saw("disconnected: server shut down"));
  EXPECT_TRUE(b.events.Saw("disconnected: server shut down"));
  // Exit code 0 means the relay handled the signal and ended by itself, after telling both
  // clients.
  EXPECT_EQ(relay.Process().Wait(test_support::kHangGuardMs), 0);
}

TEST(RelayService, ARelayToldToStopWhenIdleStaysWhileUsedAndStopsOnceLeft) {
  RelayProcess relay({"--exit-when-idle-seconds", "1"});
  ASSERT_NE(relay.Port(), 0);
  {
    Net a(relay.Port(), "A");
    Connect({&a});
    // Connected well past the idle time: it stays.
    PumpUntil({&a}, [] { return false; }, 2500);
    EXPECT_TRUE(a->IsConnected());
    // A wait of 0 only asks: -1 means the process has not ended.
    EXPECT_EQ(relay.Process().Wait(0), -1) << "still running while a client is connected";
    a->Disconnect();
    // The client is serviced on after Disconnect so that the parting can reach the relay before
    // the block destroys it.
    PumpUntil({&a}, [&] { return !a->IsConnected(); });
  }
  // Only a hang guard: it stops about a second after the last client left.
  EXPECT_EQ(relay.Process().Wait(30000), 0);
}

}  // namespace
}  // namespace relay_test
