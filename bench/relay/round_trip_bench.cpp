// Round trip of a remote call A -> relay -> B -> relay -> A through the client library,
// against a raw ENet forwarder on the same 4-hop path (A -> forwarder -> B -> forwarder -> A)
// and a raw ENet echo (2 hops: client -> echo host -> client) on the same machine.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/relay/bench_common.h"
#include "platform/log/log.h"
#include "platform/relay/client.h"
#include "platform/relay/enet_transport.h"
#include "services/relay/relay_host.h"

namespace relay_bench {
namespace {

// Times one payload's round trip over three paths: a raw ENet echo, a raw ENet forwarder and the
// relay with its client library. In each, the server side runs on a ServiceThread while the
// benchmark thread drives the client or clients, sending one message per iteration and polling
// until it is back or two seconds have passed. Setup must finish before the timed loop, and a
// failed setup or lost message marks the run as skipped but still goes through teardown. The
// serving thread is stopped before its host is destroyed.
const std::string kPacket = "{\"instantId\":123456789,\"cardId\":3000000001,\"lineIndex\":2,"
                            "\"lineSlotIndex\":1,\"itemId\":0,\"tick\":0,\"racesType\":1}";

void BM_RawEnetEcho(benchmark::State& state) {
  relay_server::InitEnet();
  // Port 0 lets the kernel pick a free port, which PortOf then reads back for the client.
  ENetAddress any = Loopback(0);
  ENetHost* server = enet_host_create(&any, 4, 1, 0, 0);
  const uint16_t port = PortOf(server);
  ServiceThread echo([server] {
    ENetEvent e;
    // The 5 ms wait also bounds how long Stop() can be held up by an idle server.
    if (enet_host_service(server, &e, 5) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
      // enet_packet_create copies the bytes, so the received packet, which the receiver owns, can
      // be destroyed straight after.
      enet_peer_send(e.peer, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
      enet_packet_destroy(e.packet);
      enet_host_flush(server);
    }
  });
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  ENetAddress to = Loopback(port);
  ENetPeer* peer = enet_host_connect(client, &to, 1, 0);
  ENetEvent e;
  bool connected = false;
  for (int i = 0; i < 500 && !connected; ++i) {
    connected = enet_host_service(client, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT;
  }
  // SkipWithError only marks the run and does not return, so the hosts below are still destroyed.
  if (!connected) state.SkipWithError("no echo host");
  for (auto _ : state) {
    if (!connected) break;
    enet_peer_send(peer, 0, enet_packet_create(kPacket.data(), kPacket.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    bool back = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!back && std::chrono::steady_clock::now() < until) {
      // A zero timeout makes the client spin instead of sleep, which keeps its own wake-up delay
      // out of the measured time.
      if (enet_host_service(client, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        back = true;
        enet_packet_destroy(e.packet);
      }
    }
    if (!back) {
      state.SkipWithError("echo lost");
      break;
    }
  }
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(client);
  // Joins the thread first, as it uses the server host until it ends.
  echo.Stop();
  enet_host_destroy(server);
}

// Connects a client host's one peer to the port; false when no answer comes.
bool ConnectOne(ENetHost* client, uint16_t port, ENetPeer** peer, const std::function<void()>& pump) {
  ENetAddress to = Loopback(port);
  *peer = enet_host_connect(client, &to, 1, 0);
  if (!*peer) return false;
  ENetEvent e;
  // Waits at most about one second (500 tries of 2 ms) besides the time spent in pump; events
  // other than the connect are dropped.
  for (int i = 0; i < 500; ++i) {
    pump();
    if (enet_host_service(client, &e, 2) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) return true;
  }
  return false;
}

void BM_RawForwarderRoundTrip(benchmark::State& state) {
  relay_server::InitEnet();
  ENetAddress any = Loopback(0);
  ENetHost* server = enet_host_create(&any, 4, 1, 0, 0);
  const uint16_t port = PortOf(server);
  // Touched only by the forwarding thread; the benchmark thread learns of new peers through the
  // atomic count alone.
  std::vector<ENetPeer*> by_order;
  std::atomic<int> seen{0};
  ServiceThread forward([&] {
    ENetEvent e;
    if (enet_host_service(server, &e, 5) <= 0) return;
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      // The peer's place in connection order is kept in its data pointer: 0 for the first, 1 for
      // the second.
      e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(by_order.size()));
      by_order.push_back(e.peer);
      ++seen;
    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      const size_t me = reinterpret_cast<uintptr_t>(e.peer->data);
      // Flipping the lowest bit gives the partner: 0 ^ 1 = 1 and 1 ^ 1 = 0. The bound check drops
      // a packet whose partner has not connected yet.
      if ((me ^ 1) < by_order.size()) {
        enet_peer_send(by_order[me ^ 1], 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
      }
      enet_packet_destroy(e.packet);
      enet_host_flush(server);
    }
  });
  ENetHost* a = enet_host_create(nullptr, 1, 1, 0, 0);
  ENetHost* b = enet_host_create(nullptr, 1, 1, 0, 0);
  ENetPeer *pa = nullptr, *pb = nullptr;
  // A client hears it is connected before the forwarder does: wait for the forwarder too.
  const auto settled = [&](int n) {
    for (int i = 0; i < 500 && seen < n; ++i) {
      enet_host_flush(a);  // the acknowledgement that completes the handshake
      enet_host_flush(b);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen == n;
  };
  // One client at a time, so that A takes index 0 and B index 1, and both are known to the
  // forwarder before the first packet is sent.
  const bool connected = ConnectOne(a, port, &pa, [] {}) && settled(1) && ConnectOne(b, port, &pb, [] {}) &&
                         settled(2);
  if (!connected) state.SkipWithError("no forwarder");
  ENetEvent e;
  for (auto _ : state) {
    if (!connected) break;
    enet_peer_send(pa, 0, enet_packet_create(kPacket.data(), kPacket.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(a);
    bool at_b = false, back = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!back && std::chrono::steady_clock::now() < until) {
      // B is polled for the packet only until it arrives; its answer is a new packet with the same
      // bytes, sent on to A through the forwarder.
      if (!at_b && enet_host_service(b, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        at_b = true;
        enet_peer_send(pb, 0, enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(e.packet);
        enet_host_flush(b);
      }
      if (enet_host_service(a, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
        back = true;
        enet_packet_destroy(e.packet);
      }
      // B must still be serviced after answering, or ENet could not handle its acknowledgements
      // and resends while A waits.
      if (at_b) enet_host_service(b, &e, 0);  // acknowledgements
    }
    if (!back) {
      state.SkipWithError("packet lost");
      break;
    }
  }
  // A peer stays null when its connect was never tried, as for B when A's failed.
  if (pa) enet_peer_disconnect_now(pa, 0);
  if (pb) enet_peer_disconnect_now(pb, 0);
  enet_host_destroy(a);
  enet_host_destroy(b);
  forward.Stop();
  enet_host_destroy(server);
}

void BM_RelayCallRoundTrip(benchmark::State& state) {
  slog::SetLevel(slog::Level::Warn);
  relay_server::Settings settings;
  settings.port = 0;
  settings.app_id = kApp;
  // Each call follows as soon as the last returns: at 50 µs a trip that is 20,000 calls a second
  // from each client, far below this setting.
  settings.rate_limit_per_second = 1000000;
  std::string error;
  auto host = relay_server::RelayHost::Create(settings, &error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  ServiceThread relay([&host] { host->Service(5); });
  relay::Client a(relay::MakeEnetTransport("127.0.0.1", host->Port()));
  relay::Client b(relay::MakeEnetTransport("127.0.0.1", host->Port()));
  a.Connect(kApp, "A");
  b.Connect(kApp, "B");
  // Nothing else services the two clients, so every wait during setup has to drive both; each wait
  // gets up to five seconds.
  auto pump = [&](const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      a.Service();
      b.Service();
    }
    return done();
  };
  // The order matters: B joins only once A is in the room, and the last wait ends only when A also
  // sees two players, so the first call has a receiver.
  bool ready = pump([&] { return a.IsConnected() && b.IsConnected(); }) &&
               a.CreateRoom("bench", relay::RoomOptions{2, 0, true, true, {}}) &&
               pump([&] { return a.InRoom(); }) && b.JoinRoom("bench") &&
               pump([&] { return b.InRoom() && a.CurrentRoom()->players.size() == 2; });
  if (!ready) state.SkipWithError("clients did not meet");
  bool returned = false;
  auto on_b = b.RegisterReceiver("UseCardResponse", [&](const relay::RpcCall& c) {
    // B answers only calls from the other player, with the argument unchanged, under the second
    // name; A's receiver for that name ends the iteration.
    if (c.sender_actor_id != b.LocalPlayer().actor_id) b.Rpc("PlayRunResponse", c.argument);
  });
  auto on_a = a.RegisterReceiver("PlayRunResponse", [&](const relay::RpcCall& c) {
    if (c.sender_actor_id != a.LocalPlayer().actor_id) returned = true;
  });
  // Gives each client a receiver for the name it sends itself, so both names have one on both
  // sides.
  auto own_a = a.RegisterReceiver("UseCardResponse", [](const relay::RpcCall&) {});
  auto own_b = b.RegisterReceiver("PlayRunResponse", [](const relay::RpcCall&) {});
  for (auto _ : state) {
    if (!ready) break;
    returned = false;
    a.Rpc("UseCardResponse", kPacket);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!returned && std::chrono::steady_clock::now() < until) {
      // B goes first because the call reaches it before A can get the answer; both run on this
      // thread, so `returned` needs no atomic.
      b.Service();
      a.Service();
    }
    if (!returned) {
      state.SkipWithError("call lost");
      break;
    }
  }
  a.Disconnect();
  b.Disconnect();
  relay.Stop();
}

// Real time is used because part of each trip is spent on the serving thread, which this thread's
// CPU time would not show.
BENCHMARK(BM_RawEnetEcho)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RawForwarderRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RelayCallRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace relay_bench
