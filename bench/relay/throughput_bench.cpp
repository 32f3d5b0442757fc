// Server CPU per delivered message with 100, 1,000 and 10,000 rooms of 2 clients, against a raw
// ENet host that only forwards each packet to the partner peer (up to 1,000 rooms: one ENet
// host holds at most 4,095 peers). The clients together send 10,000 calls a second, so the
// figures show what the number of rooms costs. The load comes from ENet hosts of 250 peers each
// (separate sockets, so the kernel spreads them over the relay's hosts) in the benchmark thread;
// the CPU time counted is the serving thread's own, over a fixed steady phase.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/relay/bench_common.h"
#include "platform/log/log.h"
#include "platform/relay/protocol.h"
#include "services/relay/relay_host.h"

namespace relay_bench {
namespace {

using namespace relay_server;
using Clock = std::chrono::steady_clock;

constexpr int kTotalCallsPerSecond = 10000;
constexpr int kPeersPerLoadHost = 250;
constexpr auto kSteadyPhase = std::chrono::seconds(3);
constexpr auto kSetupLimit = std::chrono::seconds(90);

const std::string kPacket = "{\"instantId\":1,\"stateRun\":9,\"stageIndex\":0,\"lineIndex\":2,\"tick\":0,\"racesType\":1}";

struct LoadResult {
  bool ok = false;
  uint64_t delivered = 0;  // calls that reached the partner during the phase
  double server_cpu_s = 0;
  double wall_s = 0;
  std::string limit;
};

// Datagrams the kernel dropped because a socket's receive buffer was full, machine-wide (every
// socket of the benchmark is on loopback, so these are the relay's and the generator's).
uint64_t DroppedDatagrams() {
  uint64_t dropped = 0;
  if (FILE* f = std::fopen("/proc/net/snmp", "r")) {
    char line[512];
    bool header = false;
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "Udp:", 4) != 0) continue;
      if (!header) {
        header = true;
        continue;
      }
      unsigned long long in = 0, no_ports = 0, errors = 0, out = 0, rcvbuf = 0;
      if (std::sscanf(line, "Udp: %llu %llu %llu %llu %llu", &in, &no_ports, &errors, &out, &rcvbuf) == 5) dropped = rcvbuf;
      break;
    }
    std::fclose(f);
  }
  return dropped;
}

// Which side held a phase back. A side that was on a core, or ready to run and waiting for a
// free one (a busy machine), for nearly the whole phase is the limit; when neither was, the
// phase waited on the network stack (datagrams dropped and resent after ENet's time-outs).
std::string Limit(ThreadTimes server, ThreadTimes load, uint64_t dropped) {
  constexpr double kBusy = 0.85;
  const double server_wants = server.on_core + server.waiting, load_wants = load.on_core + load.waiting;
  const bool server_busy = server_wants >= kBusy, load_busy = load_wants >= kBusy;
  const char* verdict = server_busy && load_busy ? "both the relay and the load generator are the limit"
                        : server_busy            ? "the relay is the limit"
                        : load_busy              ? "the load generator is the limit"
                                                 : "neither was busy: the network stack is";
  char text[320];
  std::snprintf(text, sizeof text,
                "relay %.2f core + %.2f waiting for one, load generator %.2f + %.2f, %llu datagrams dropped at "
                "full receive buffers: %s",
                server.on_core, server.waiting, load.on_core, load.waiting, static_cast<unsigned long long>(dropped),
                verdict);
  return text;
}

// Wall time of a phase, and each side's share of it on a core and waiting for one.
class PhaseClock {
 public:
  explicit PhaseClock(const ServiceThread& server)
      : server_(server), start_(Clock::now()), server0_(server.Times()), load0_(TimesOfThread(ThisThreadId())),
        dropped0_(DroppedDatagrams()) {}
  double Wall() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  std::string Limit() const {
    const double wall = std::max(Wall(), 1e-9);
    const ThreadTimes s = server_.Times(), l = TimesOfThread(ThisThreadId());
    return relay_bench::Limit({(s.on_core - server0_.on_core) / wall, (s.waiting - server0_.waiting) / wall},
                              {(l.on_core - load0_.on_core) / wall, (l.waiting - load0_.waiting) / wall},
                              DroppedDatagrams() - dropped0_);
  }

 private:
  const ServiceThread& server_;
  Clock::time_point start_;
  ThreadTimes server0_, load0_;
  uint64_t dropped0_;
};

class Load {
 public:
  Load(uint16_t port, int rooms) : port_(port), rooms_(rooms), clients_(2 * rooms) {
    for (int i = 0; i < clients_; i += kPeersPerLoadHost) {
      ENetHost* h = enet_host_create(nullptr, kPeersPerLoadHost, 1, 0, 0);
      // Room for a burst from the relay to each of its peers, so the generator drops none.
      enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, kPeersPerLoadHost * 4096);
      hosts_.push_back(h);
    }
    peers_.resize(clients_);
    linked_.resize(clients_);
  }
  ~Load() {
    for (ENetPeer* p : peers_) {
      if (p) enet_peer_reset(p);
    }
    for (ENetHost* h : hosts_) enet_host_destroy(h);
  }

  // Connects every peer; with the relay protocol also signs in and pairs them in rooms. False
  // as soon as a connected peer loses its link (the run could no longer form every room).
  bool Setup(bool relay_protocol) {
    const auto until = Clock::now() + kSetupLimit;
    for (int i = 0; i < clients_; ++i) {
      Connect(i);
      if (i % 100 == 99) Drain();  // let the connects out in batches
      // The raw forwarder pairs peers in connection order: connect pair by pair. The relay's
      // hosts widen their windows as peers come: connect in waves rather than all at once.
      const int wave = relay_protocol ? 500 : 2;
      if (i % wave == wave - 1 && !PumpUntil(until, [&] { return connected_ == i + 1 || lost_ > 0; })) return false;
      if (lost_ > 0) return false;
    }
    if (!PumpUntil(until, [&] { return connected_ == clients_ || lost_ > 0; }) || lost_ > 0) return false;
    connected_after_s_ = std::chrono::duration<double>(Clock::now() - (until - kSetupLimit)).count();
    if (!relay_protocol) return true;
    // Players arrive over time, not all in one instant: a bounded number of rooms is being
    // formed at any moment, each signing in, creating and joining as the relay answers.
    int started = 0;
    return PumpUntil(until, [&] {
             while (started < rooms_ && started - formed_ < kRoomsFormingAtOnce) StartRoom(started++);
             return formed_ == rooms_ || lost_ > 0;
           }) &&
           lost_ == 0;
  }

  std::string Progress() const {
    char connected[64] = "";
    if (connected_after_s_ > 0) std::snprintf(connected, sizeof connected, ", all in %.1f s", connected_after_s_);
    char text[240];
    std::snprintf(text, sizeof text, "%d of %d peers connected (%d connects repeated%s), %d of %d rooms formed, %d links lost",
                  connected_, clients_, repeated_, connected, formed_, rooms_, lost_);
    return text;
  }

  // The clients together send kTotalCallsPerSecond calls, each at its own even pace, for the
  // steady phase.
  LoadResult Run(bool relay_protocol, const ServiceThread& server) {
    LoadResult result;
    const Bytes call = Encode(ClientMessage(c2s::Call{"PlayRunResponse", kPacket}));
    const Bytes raw(kPacket.begin(), kPacket.end());
    const auto period = std::chrono::microseconds(int64_t{1000000} * clients_ / kTotalCallsPerSecond);
    const auto start = Clock::now();
    std::vector<Clock::time_point> next(clients_);
    for (int i = 0; i < clients_; ++i) next[i] = start + period * i / clients_;
    received_ = 0;
    const PhaseClock phase(server);
    const double cpu0 = server.CpuSeconds();
    const auto end = start + kSteadyPhase;
    while (Clock::now() < end) {
      const auto now = Clock::now();
      for (int i = 0; i < clients_; ++i) {
        if (next[i] > now) continue;
        next[i] += period;
        const Bytes& b = relay_protocol ? call : raw;
        enet_peer_send(peers_[i], 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
      }
      Drain();
    }
    result.server_cpu_s = server.CpuSeconds() - cpu0;
    result.wall_s = std::chrono::duration<double>(Clock::now() - start).count();
    result.limit = phase.Limit();
    result.delivered = received_;
    result.ok = true;
    return result;
  }

 private:
  static constexpr int kRoomsFormingAtOnce = 250;

  void Connect(int i) {
    ENetAddress to = Loopback(port_);
    peers_[i] = enet_host_connect(hosts_[i / kPeersPerLoadHost], &to, 1, 0);
    peers_[i]->data = reinterpret_cast<void*>(static_cast<uintptr_t>(i));
  }
  static std::string Name(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, n);
    return text;
  }
  void StartRoom(int r) {
    Send(2 * r, c2s::Hello{kApp, Name("p", 2 * r)});
    Send(2 * r + 1, c2s::Hello{kApp, Name("p", 2 * r + 1)});
    Send(2 * r, c2s::CreateRoom{Name("room_", r), 2, 0, true, true, {}, {}});
  }
  template <class M>
  void Send(int i, const M& m) {
    const Bytes b = Encode(ClientMessage(m));
    enet_peer_send(peers_[i], 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  bool PumpUntil(Clock::time_point until, const std::function<bool()>& done) {
    while (!done() && Clock::now() < until) Drain(1);
    return done();
  }
  // Services every load host; when none had anything, waits on all their sockets at once (a
  // wait on each host in turn would idle the generator for a millisecond per host).
  void Drain(uint32_t wait_ms = 0) {
    bool any = false;
    for (ENetHost* h : hosts_) any = Drain(h) || any;
    if (any || wait_ms == 0) return;
    std::vector<pollfd> fds;
    for (ENetHost* h : hosts_) fds.push_back({h->socket, POLLIN, 0});
    poll(fds.data(), fds.size(), static_cast<int>(wait_ms));
  }
  bool Drain(ENetHost* host) {
    ENetEvent e;
    int n = 0;
    for (; n < 100000 && enet_host_service(host, &e, 0) > 0; ++n) {
      const int i = static_cast<int>(reinterpret_cast<uintptr_t>(e.peer->data));
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        linked_[i] = true;
        ++connected_;
      } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        // A connect that was never answered is tried again, as a player's game would; a link
        // lost after it was up is a failure of the run.
        if (linked_[i]) {
          ++lost_;
        } else {
          ++repeated_;
          Connect(i);
        }
      }
      if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
      auto m = DecodeServerMessage(std::span<const uint8_t>(e.packet->data, e.packet->dataLength));
      if (!m) {
        ++received_;  // the raw forwarder's packets
      } else if (std::holds_alternative<s2c::Call>(*m)) {
        ++received_;
      } else if (std::holds_alternative<s2c::JoinedRoom>(*m)) {
        if (i % 2 == 0) Send(i + 1, c2s::JoinRoom{Name("room_", i / 2), {}});  // the room exists now
        else ++formed_;
      }
      enet_packet_destroy(e.packet);
    }
    enet_host_flush(host);
    return n > 0;
  }

  uint16_t port_;
  int rooms_, clients_;
  std::vector<ENetHost*> hosts_;
  std::vector<ENetPeer*> peers_;
  std::vector<bool> linked_;
  int connected_ = 0, formed_ = 0, lost_ = 0, repeated_ = 0;
  double connected_after_s_ = 0;
  uint64_t received_ = 0;
};

void Report(benchmark::State& state, const LoadResult& r, const std::string& figure) {
  const double us_per_msg = r.delivered > 0 ? r.server_cpu_s * 1e6 / double(r.delivered) : 0;
  state.counters["delivered_per_s"] = double(r.delivered) / r.wall_s;
  state.counters["cpu_us_per_msg"] = us_per_msg;
  Figures()[figure] = us_per_msg;
  std::printf("%s steady phase: %s\n", figure.c_str(), r.limit.c_str());
}

void BM_RawForwarderThroughput(benchmark::State& state) {
  relay_server::InitEnet();
  const int rooms = static_cast<int>(state.range(0));
  ENetAddress any = Loopback(0);
  ENetHost* server = enet_host_create(&any, 2 * rooms, 1, 0, 0);
  std::vector<ENetPeer*> by_order;
  by_order.reserve(2 * rooms);
  // Peers are paired by connection order: 0 with 1, 2 with 3, ...
  ServiceThread forward([&] {
    ENetEvent e;
    for (int n = 0; n < 100000 && enet_host_service(server, &e, n == 0 ? 5 : 0) > 0; ++n) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(by_order.size()));
        by_order.push_back(e.peer);
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        const size_t me = reinterpret_cast<uintptr_t>(e.peer->data);
        if ((me ^ 1) < by_order.size()) {
          enet_peer_send(by_order[me ^ 1], 0,
                         enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        }
        enet_packet_destroy(e.packet);
      }
    }
    enet_host_flush(server);
  });
  for (auto _ : state) {
    Load load(PortOf(server), rooms);
    const PhaseClock setup(forward);
    if (!load.Setup(false)) {
      state.SkipWithError(("load did not connect: " + load.Progress() + " (" + setup.Limit() + ")").c_str());
      break;
    }
    Report(state, load.Run(false, forward), "raw_cpu_us_per_msg_" + std::to_string(rooms));
  }
  forward.Stop();
  enet_host_destroy(server);
}

void BM_RelayThroughput(benchmark::State& state) {
  slog::SetLevel(slog::Level::Error);
  const int rooms = static_cast<int>(state.range(0));
  Settings settings;
  settings.port = 0;
  settings.app_id = kApp;
  // Enough hosts that the kernel's spread of the load's sockets never fills one.
  settings.hosts = rooms > 1000 ? 16 : 1;
  settings.max_peers_per_address = 100000;  // every client is on 127.0.0.1
  settings.player_timeout_ms = 60000;
  settings.hello_timeout_ms = 60000;
  std::string error;
  auto host = RelayHost::Create(settings, &error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  ServiceThread relay([&host] { host->Service(5); });
  for (auto _ : state) {
    Load load(host->Port(), rooms);
    const PhaseClock setup(relay);
    const bool formed = load.Setup(true);
    std::printf("%d rooms %s in %.1f s (%s): %s\n", rooms, formed ? "formed" : "were not formed", setup.Wall(),
                load.Progress().c_str(), setup.Limit().c_str());
    if (!formed) {
      state.SkipWithError("rooms were not formed");
      break;
    }
    Report(state, load.Run(true, relay), "relay_cpu_us_per_msg_" + std::to_string(rooms));
  }
  relay.Stop();
}

BENCHMARK(BM_RawForwarderThroughput)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RelayThroughput)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace relay_bench
