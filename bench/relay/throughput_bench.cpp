// Server CPU per delivered message with 100, 1,000 and 10,000 rooms of 2 clients, against raw
// ENet hosts that only forward each packet to the partner peer (as many hosts as the relay
// uses: 16 sharing the port for 10,000 rooms, as one ENet host holds at most 4,095 peers). The
// clients together send 10,000 calls a second, so the figures show what the number of rooms
// costs. The load comes from ENet hosts of 250 peers each
// (separate sockets, so the kernel spreads them over the relay's hosts) in the benchmark thread;
// the CPU time counted is the serving thread's own, over a fixed steady phase.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/relay/bench_common.h"
#include "bench/relay/raw_forwarder.h"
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
std::string Limit(const char* server_name, ThreadTimes server, ThreadTimes load, uint64_t dropped) {
  constexpr double kBusy = 0.85;
  const double server_wants = server.on_core + server.waiting, load_wants = load.on_core + load.waiting;
  const bool server_busy = server_wants >= kBusy, load_busy = load_wants >= kBusy;
  const std::string verdict = server_busy && load_busy ? std::string("both the ") + server_name + " and the load generator are the limit"
                              : server_busy            ? std::string("the ") + server_name + " is the limit"
                              : load_busy              ? std::string("the load generator is the limit")
                                                       : std::string("neither was busy: the network stack is");
  char text[320];
  std::snprintf(text, sizeof text,
                "%s %.2f core + %.2f waiting for one, load generator %.2f + %.2f, %llu datagrams dropped at "
                "full receive buffers: %s",
                server_name, server.on_core, server.waiting, load.on_core, load.waiting,
                static_cast<unsigned long long>(dropped), verdict.c_str());
  return text;
}

// Wall time of a phase, and each side's share of it on a core and waiting for one.
class PhaseClock {
 public:
  PhaseClock(const char* server_name, const ServiceThread& server)
      : server_name_(server_name), server_(server), start_(Clock::now()), server0_(server.Times()), load0_(TimesOfThread(ThisThreadId())),
        dropped0_(DroppedDatagrams()) {}
  double Wall() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  std::string Limit() const {
    const double wall = std::max(Wall(), 1e-9);
    const ThreadTimes s = server_.Times(), l = TimesOfThread(ThisThreadId());
    return relay_bench::Limit(server_name_, {(s.on_core - server0_.on_core) / wall, (s.waiting - server0_.waiting) / wall},
                              {(l.on_core - load0_.on_core) / wall, (l.waiting - load0_.waiting) / wall},
                              DroppedDatagrams() - dropped0_);
  }

 private:
  const char* server_name_;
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
    to_send_.resize(hosts_.size());
    linked_.resize(clients_);
    indexed_.resize(clients_);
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
    relay_protocol_ = relay_protocol;
    // Players arrive over time, not all in one instant: connects go in waves, and a bounded
    // number of rooms (or raw pairs) is being formed at any moment, each step sent as the
    // server answers the last.
    for (int i = 0; i < clients_; ++i) {
      Connect(i);
      if (i % 100 == 99) Drain();  // let the connects out in batches
      if (i % 500 == 499 && !PumpUntil(until, [&] { return connected_ == i + 1 || lost_ > 0; })) return false;
      if (lost_ > 0) return false;
    }
    if (!PumpUntil(until, [&] { return connected_ == clients_ || lost_ > 0; }) || lost_ > 0) return false;
    connected_after_s_ = std::chrono::duration<double>(Clock::now() - (until - kSetupLimit)).count();
    int started = 0;
    return PumpUntil(until, [&] {
             while (started < rooms_ && started - formed_ < kRoomsFormingAtOnce) {
               relay_protocol ? StartRoom(started) : StartPair(started);
               ++started;
             }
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
    const PhaseClock phase(relay_protocol ? "relay" : "raw forwarder", server);
    const double cpu0 = server.CpuSeconds();
    const auto end = start + kSteadyPhase;
    while (Clock::now() < end) {
      const auto now = Clock::now();
      for (int i = 0; i < clients_; ++i) {
        if (next[i] > now) continue;
        next[i] += period;
        const Bytes& b = relay_protocol ? call : raw;
        Queue(i, b.data(), b.size());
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
    to_send_[i / kPeersPerLoadHost] = true;
  }
  static std::string Name(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, n);
    return text;
  }
  // The raw forwarder learns each peer's index from its first packet and echoes it.
  void StartPair(int r) {
    for (const uint32_t i : {uint32_t(2 * r), uint32_t(2 * r + 1)}) {
      uint8_t index[kIndexBytes];
      std::memcpy(index, &i, kIndexBytes);
      Queue(i, index, kIndexBytes);
    }
  }
  void StartRoom(int r) {
    Send(2 * r, c2s::Hello{kApp, Name("p", 2 * r)});
    Send(2 * r + 1, c2s::Hello{kApp, Name("p", 2 * r + 1)});
    Send(2 * r, c2s::CreateRoom{Name("room_", r), 2, 0, true, true, {}, {}});
  }
  template <class M>
  void Send(int i, const M& m) {
    const Bytes b = Encode(ClientMessage(m));
    Queue(i, b.data(), b.size());
  }
  void Queue(int i, const uint8_t* data, size_t size) {
    enet_peer_send(peers_[i], 0, enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE));
    to_send_[i / kPeersPerLoadHost] = true;
  }
  bool PumpUntil(Clock::time_point until, const std::function<bool()>& done) {
    while (!done() && Clock::now() < until) Drain(1);
    return done();
  }
  // Services the load hosts with a datagram waiting or something to send, and every host each
  // 20 ms for ENet's resends and pings (a walk of every host on each pass would make the
  // generator the limit); when none had anything, waits on all their sockets at once.
  void Drain(uint32_t wait_ms = 0) {
    fds_.resize(hosts_.size());
    for (size_t h = 0; h < hosts_.size(); ++h) fds_[h] = {hosts_[h]->socket, POLLIN, 0};
    poll(fds_.data(), fds_.size(), 0);
    const auto now = Clock::now();
    const bool tick = now - last_tick_ >= std::chrono::milliseconds(20);
    if (tick) last_tick_ = now;
    bool any = false;
    for (size_t h = 0; h < hosts_.size(); ++h) {
      if (!tick && !to_send_[h] && !(fds_[h].revents & POLLIN)) continue;
      to_send_[h] = false;
      any = Drain(hosts_[h]) || any;
    }
    if (any || wait_ms == 0) return;
    poll(fds_.data(), fds_.size(), static_cast<int>(wait_ms));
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
      // The raw forwarder's packets are not relay messages (and an index might pass for one).
      std::optional<ServerMessage> m;
      if (relay_protocol_) m = DecodeServerMessage(std::span<const uint8_t>(e.packet->data, e.packet->dataLength));
      if (!relay_protocol_ && e.packet->dataLength == kIndexBytes) {
        indexed_[i] = true;  // the raw forwarder knows this peer now
        if (indexed_[i ^ 1]) ++formed_;
      } else if (!m) {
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
  std::vector<bool> to_send_;  // by host: packets queued since it was last serviced
  std::vector<pollfd> fds_;
  Clock::time_point last_tick_{};
  std::vector<bool> linked_, indexed_;
  bool relay_protocol_ = true;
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

// As many hosts, and slots, as the relay would use for the rooms (one host holds at most 4,095).
size_t HostsFor(int rooms) { return rooms > 1000 ? 16 : 1; }

void BM_RawForwarderThroughput(benchmark::State& state) {
  relay_server::InitEnet();
  const int rooms = static_cast<int>(state.range(0));
  const size_t hosts = HostsFor(rooms);
  RawForwarder server(hosts, hosts > 1 ? relay_server::Settings{}.max_peers : size_t(2 * rooms), size_t(2 * rooms));
  if (!server.Ok()) {
    state.SkipWithError("no forwarder");
    return;
  }
  ServiceThread forward([&server] { server.Service(); });
  for (auto _ : state) {
    Load load(server.Port(), rooms);
    const PhaseClock setup("raw forwarder", forward);
    const bool paired = load.Setup(false);
    std::printf("raw forwarder, %d pairs %s in %.1f s (%s): %s\n", rooms, paired ? "paired" : "were not paired",
                setup.Wall(), load.Progress().c_str(), setup.Limit().c_str());
    if (!paired) {
      state.SkipWithError("the raw forwarder's pairs were not formed");
      break;
    }
    Figures()["raw_setup_s_" + std::to_string(rooms)] = setup.Wall();
    Report(state, load.Run(false, forward), "raw_cpu_us_per_msg_" + std::to_string(rooms));
  }
  forward.Stop();
}

void BM_RelayThroughput(benchmark::State& state) {
  slog::SetLevel(slog::Level::Error);
  const int rooms = static_cast<int>(state.range(0));
  Settings settings;
  settings.port = 0;
  settings.app_id = kApp;
  // Enough hosts that the kernel's spread of the load's sockets never fills one.
  settings.hosts = static_cast<uint32_t>(HostsFor(rooms));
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
    const PhaseClock setup("relay", relay);
    const bool formed = load.Setup(true);
    std::printf("%d rooms %s in %.1f s (%s): %s\n", rooms, formed ? "formed" : "were not formed", setup.Wall(),
                load.Progress().c_str(), setup.Limit().c_str());
    if (!formed) {
      state.SkipWithError("rooms were not formed");
      break;
    }
    Figures()["relay_setup_s_" + std::to_string(rooms)] = setup.Wall();
    Report(state, load.Run(true, relay), "relay_cpu_us_per_msg_" + std::to_string(rooms));
  }
  relay.Stop();
}

BENCHMARK(BM_RawForwarderThroughput)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RelayThroughput)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace relay_bench
