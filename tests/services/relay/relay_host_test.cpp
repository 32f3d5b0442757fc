// The ENet host in this process, serviced on the test's thread between the clients' frames.
#include <gtest/gtest.h>

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "services/relay/relay_host.h"
#include "tests/support/hang_guard.h"

namespace relay_server {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kApp = "host-test";

struct Fixture {
  explicit Fixture(Settings s) {
    slog::SetLevel(slog::Level::Warn);
    s.port = 0;
    s.app_id = kApp;
    std::string error;
    host = RelayHost::Create(s, &error);
    EXPECT_TRUE(host) << error;
  }
  // The clients' own time-outs are the hang guard: a loaded machine can hold the one loop that
  // pumps every peer for seconds, and that must not end a session the relay still serves.
  std::unique_ptr<relay::Client> NewClient() {
    const auto timeout = static_cast<uint32_t>(test_support::kHangGuardMs);
    auto c = std::make_unique<relay::Client>(relay::MakeEnetTransport("127.0.0.1", host->Port(), timeout),
                                             relay::ClientOptions{{}, timeout, 64});
    return c;
  }
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = test_support::kHangGuardMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < until) {
      host->Service(1);
      for (auto& c : clients) c->Service();
      for (auto& f : frames) f();
      if (done()) return true;
    }
    return false;
  }
  // n clients signed in and paired in rooms "p0", "p1", ...
  bool Pairs(size_t n) {
    for (size_t i = 0; i < 2 * n; ++i) {
      clients.push_back(NewClient());
      clients.back()->Connect(kApp, "c" + std::to_string(i));
    }
    auto all = [&](auto pred) { return std::all_of(clients.begin(), clients.end(), pred); };
    if (!PumpUntil([&] { return all([](auto& c) { return c->IsConnected(); }); })) return false;
    for (size_t i = 0; i < n; ++i) clients[2 * i]->CreateRoom("p" + std::to_string(i), relay::RoomOptions{2, 0, true, true, {}});
    if (!PumpUntil([&] { for (size_t i = 0; i < n; ++i) if (!clients[2 * i]->InRoom()) return false; return true; })) return false;
    for (size_t i = 0; i < n; ++i) clients[2 * i + 1]->JoinRoom("p" + std::to_string(i));
    return PumpUntil([&] { return all([](auto& c) { return c->InRoom() && c->CurrentRoom()->players.size() == 2; }); });
  }
  // Raw ENet peers that all ask to connect at once (sent before this returns); the caller
  // destroys the host.
  ENetHost* ConnectBurst(size_t peers) {
    ENetHost* burst = enet_host_create(nullptr, peers, 1, 0, 0);
    if (!burst) return nullptr;
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = host->Port();
    for (size_t i = 0; i < peers; ++i)
      if (!enet_host_connect(burst, &to, 1, 0)) {
        enet_host_destroy(burst);
        return nullptr;
      }
    enet_host_flush(burst);
    return burst;
  }
  std::unique_ptr<RelayHost> host;
  std::vector<std::unique_ptr<relay::Client>> clients;
  std::vector<std::function<void()>> frames;
};

TEST(RelayHost, SeveralHostsShareThePortAndTheirClientsMeet) {
  Settings s;
  s.hosts = 4;
  Fixture f(s);
  ASSERT_TRUE(f.host);
  EXPECT_EQ(f.host->HostCount(), 4u);
  ASSERT_TRUE(f.Pairs(12));
  // Every creator calls its partner, whichever host each landed on.
  int arrived = 0;
  std::vector<relay::ReceiverToken> tokens;
  for (size_t i = 0; i < f.clients.size(); ++i) {
    tokens.push_back(f.clients[i]->RegisterReceiver("Ping", [&, i](const relay::RpcCall& c) {
      if (c.sender_actor_id != f.clients[i]->LocalPlayer().actor_id) ++arrived;
    }));
  }
  for (size_t i = 0; i < f.clients.size(); i += 2) f.clients[i]->Rpc("Ping", std::string("{}"));
  EXPECT_TRUE(f.PumpUntil([&] { return arrived == 12; })) << arrived;
  // A second relay cannot take the port while the shared hosts hold it.
  Settings again = s;
  again.app_id = kApp;
  again.port = f.host->Port();
  std::string error;
  EXPECT_FALSE(RelayHost::Create(again, &error));
  again.hosts = 1;
  EXPECT_FALSE(RelayHost::Create(again, &error));
}

TEST(RelayHost, TheWalkedPeerWindowFollowsTheLoad) {
  Fixture f(Settings{});
  ASSERT_TRUE(f.host);
  EXPECT_EQ(f.host->WalkedSlots(), kMinPeerWindow);
  ASSERT_TRUE(f.Pairs(30));  // 60 peers: past the first window
  EXPECT_GE(f.host->WalkedSlots(), 60u);
  EXPECT_LE(f.host->WalkedSlots(), 256u);
  for (auto& c : f.clients) c->Disconnect();
  EXPECT_TRUE(f.PumpUntil([&] { return f.host->Rooms().SessionCount() == 0; }));
  EXPECT_TRUE(f.PumpUntil([&] { return f.host->WalkedSlots() == kMinPeerWindow; }));
}

// The kernel's count of datagrams dropped at the full receive buffer of the loopback UDP socket
// on `port` (-1 when no such socket is listed).
long DroppedAt(uint16_t port) {
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream udp("/proc/net/udp");
  std::string line;
  std::getline(udp, line);  // the header
  while (std::getline(udp, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() >= 13 && f[1] == local) return std::stol(f.back());
  }
  return -1;
}

// Whether this process may give a socket `bytes` of receive buffer.
bool KernelAllowsReceiveBuffer(int bytes) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
  int got = 0;
  socklen_t size = sizeof got;
  ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &got, &size);
  ::close(fd);
  return got / 2 >= bytes;
}

// A datagram from each of thousands of peers at once (all pinging, or all signing in after a
// restart) while the relay is busy elsewhere: the socket holds the burst until the relay reads.
TEST(RelayHost, ABurstFromThousandsOfPeersWaitsInTheSocketWhileTheRelayIsBusy) {
  Settings s;  // 4,000 peers on the one host
  if (!KernelAllowsReceiveBuffer(static_cast<int>(s.max_peers) * 1024)) {
    GTEST_SKIP() << "net.core.rmem_max keeps receive buffers below what 4,000 peers need (the relay warns)";
  }
  Fixture f(s);
  ASSERT_TRUE(f.host);
  ASSERT_EQ(DroppedAt(f.host->Port()), 0);
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(f.host->Port());
  const std::vector<uint8_t> datagram(100, 0x5a);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              ssize_t(datagram.size()));
  }
  ::close(fd);
  EXPECT_EQ(DroppedAt(f.host->Port()), 0);
  // What waited is read and thrown away; peers that come next are served.
  ASSERT_TRUE(f.Pairs(1));
}

// Raw ENet peers that finished their handshake while the relay was not looking: ENet stops
// reading at each connect it completes, so a relay that took only what one read gives would
// serve one connect per pass and leave the rest of the burst in the socket.
TEST(RelayHost, OneServiceReadsEveryConnectThatWaits) {
  Fixture f(Settings{});
  ASSERT_TRUE(f.host);
  constexpr int kPeers = 20;  // within the first window, so ENet has a slot for each
  ENetHost* clients = f.ConnectBurst(kPeers);
  ASSERT_TRUE(clients);
  // The relay answers the requests; the clients acknowledge while the relay is left alone.
  int connected = 0;
  const auto until = Clock::now() + std::chrono::milliseconds(test_support::kHangGuardMs);
  while (connected < kPeers && Clock::now() < until) {
    f.host->Service(1);
    ENetEvent e;
    while (enet_host_service(clients, &e, 0) > 0) connected += e.type == ENET_EVENT_TYPE_CONNECT;
    if (f.host->ConnectedPeers() > 0) break;  // an acknowledgement came back before the rest
  }
  ASSERT_EQ(f.host->ConnectedPeers(), 0u) << "the relay finished a handshake before the burst was complete";
  while (connected < kPeers && Clock::now() < until) {
    ENetEvent e;
    if (enet_host_service(clients, &e, 1) > 0) connected += e.type == ENET_EVENT_TYPE_CONNECT;
  }
  ASSERT_EQ(connected, kPeers);
  enet_host_flush(clients);
  f.host->Service(0);
  EXPECT_EQ(f.host->ConnectedPeers(), size_t{kPeers});
  enet_host_destroy(clients);
}

// Ten times the first window's peers connect in one burst: each finds a slot on its first
// try, where a full window would make ENet ignore it until the peer's own resend.
TEST(RelayHost, ABurstOfConnectsBeyondTheWindowIsAnsweredAtTheFirstTry) {
  Settings s;
  s.max_peers_per_address = 1000;  // every peer is on 127.0.0.1
  Fixture f(s);
  ASSERT_TRUE(f.host);
  const size_t peers = 10 * kMinPeerWindow;
  ENetHost* clients = f.ConnectBurst(peers);
  ASSERT_TRUE(clients);
  size_t connected = 0, gave_up = 0;
  f.frames.push_back([&] {
    ENetEvent e;
    while (enet_host_service(clients, &e, 0) > 0) {
      connected += e.type == ENET_EVENT_TYPE_CONNECT;
      gave_up += e.type == ENET_EVENT_TYPE_DISCONNECT;
    }
  });
  ASSERT_TRUE(f.PumpUntil([&] { return gave_up > 0 || (connected == peers && f.host->ConnectedPeers() == peers); }))
      << connected << " connected";
  EXPECT_EQ(gave_up, 0u);
  uint64_t resent = 0;
  for (size_t i = 0; i < peers; ++i) resent += clients->peers[i].packetsLost;
  EXPECT_EQ(resent, 0u);
  f.frames.clear();
  enet_host_destroy(clients);
}

// Raw ENet peers from 127.0.0.2 that connect and then only send two bytes now and then.
TEST(RelayHost, PeersOfOneAddressGetTheirShareOnlyAndLurkersAreCutOff) {
  Settings s;
  s.max_peers_per_address = 8;
  s.hello_timeout_ms = 500;
  Fixture f(s);
  ASSERT_TRUE(f.host);
  ENetAddress from{};
  enet_address_set_host_ip(&from, "127.0.0.2");
  ENetHost* attacker = enet_host_create(&from, 64, 1, 0, 0);
  ASSERT_TRUE(attacker);
  ENetAddress to{};
  enet_address_set_host_ip(&to, "127.0.0.1");
  to.port = f.host->Port();
  for (int i = 0; i < 40; ++i) enet_host_connect(attacker, &to, 1, 0);
  int connected = 0, dropped = 0;
  const uint8_t two[] = {1, 0xee};
  auto next_send = Clock::now();
  f.frames.push_back([&] {
    ENetEvent e;
    while (enet_host_service(attacker, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected;
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) ++dropped;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
    if (Clock::now() < next_send) return;
    next_send = Clock::now() + std::chrono::milliseconds(100);  // well within the rate limit
    for (size_t i = 0; i < attacker->peerCount; ++i) {
      ENetPeer* p = &attacker->peers[i];
      if (p->state == ENET_PEER_STATE_CONNECTED) enet_peer_send(p, 0, enet_packet_create(two, 2, ENET_PACKET_FLAG_RELIABLE));
    }
    enet_host_flush(attacker);
  });
  // The well-behaved pair meets and talks meanwhile.
  ASSERT_TRUE(f.Pairs(1));
  EXPECT_LE(f.host->Rooms().SessionCount(), 2u + 8u);
  bool arrived = false;
  auto token = f.clients[1]->RegisterReceiver("Hi", [&](const relay::RpcCall&) { arrived = true; });
  f.clients[0]->Rpc("Hi", std::string("{}"));
  EXPECT_TRUE(f.PumpUntil([&] { return arrived; }));
  // Past the hello deadline only the pair is left.
  EXPECT_TRUE(f.PumpUntil([&] { return f.host->Rooms().SessionCount() == 2 && dropped >= 8; })) << dropped;
  EXPECT_EQ(connected - dropped, 0);
  EXPECT_TRUE(f.clients[0]->InRoom() && f.clients[1]->InRoom());
  f.frames.clear();
  enet_host_destroy(attacker);
}

// Sessions that fill their properties with 4 KB texts and keep joining and leaving rooms
// beside a pair that talks: the pair's calls all arrive, the big properties stop at the limits.
TEST(RelayHost, PropertyHeavySessionsDoNotCrowdOutAPair) {
  Settings s;
  s.rate_limit_per_second = 5000;
  // Crowding out shows as calls that never arrive; a loop slowed by a loaded machine must not
  // end the pair's sessions by the silence time-out first.
  s.player_timeout_ms = static_cast<uint32_t>(test_support::kHangGuardMs);
  Fixture f(s);
  ASSERT_TRUE(f.host);
  ASSERT_TRUE(f.Pairs(1));
  std::vector<std::unique_ptr<relay::Client>> heavy;
  for (int i = 0; i < 30; ++i) {
    heavy.push_back(f.NewClient());
    heavy.back()->Connect(kApp, "h" + std::to_string(i));
  }
  f.frames.push_back([&] {
    for (size_t i = 0; i < heavy.size(); ++i) {
      relay::Client& c = *heavy[i];
      c.Service();
      if (c.GetState() == relay::Client::State::Master) {
        const std::string room = "heavy" + std::to_string(i % 3);
        if (i < 3) c.CreateRoom(room, {});
        else c.JoinRoom(room);
      } else if (c.InRoom()) {
        for (int k = 0; k < 64; ++k) c.SetLocalProperty("p" + std::to_string(k), std::string(4096, 'x'));
        c.LeaveRoom(false);
      }
    }
  });
  int arrived = 0;
  auto token = f.clients[1]->RegisterReceiver("Turn", [&](const relay::RpcCall&) { ++arrived; });
  for (int i = 0; i < 100; ++i) {
    f.clients[0]->Rpc("Turn", std::to_string(i));
    f.PumpUntil([] { return true; });  // one frame
  }
  EXPECT_TRUE(f.PumpUntil([&] { return arrived == 100; })) << arrived;
  EXPECT_GT(f.host->Rooms().Stats().refused_over_limits, 0u);
  EXPECT_TRUE(f.clients[0]->InRoom() && f.clients[1]->InRoom());
  f.frames.clear();
}

}  // namespace
}  // namespace relay_server
