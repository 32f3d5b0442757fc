#include "services/relay/relay_host.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <chrono>

#include "services/relay/relay_log.h"

namespace relay_server {
namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int64_t kTickEveryMs = 20;
constexpr int kMaxEventsPerService = 20000;  // keeps one Service call bounded under load
constexpr int64_t kShutdownGraceMs = 300;
constexpr int64_t kCloseGraceMs = 2000;      // a closed peer that never acknowledges is reset
// A host's receive buffer holds a burst of a datagram or so from each peer it may hold: all of
// them signing in or pinging at once, or the relay kept off a core for a moment on a busy
// machine. ENet's own 256 KB fill at a few hundred peers; every datagram dropped there costs
// a resend, and a long enough run of them costs the peer its link.
constexpr size_t kReceiveBytesPerPeer = 1024;
constexpr size_t kMinReceiveBytes = 256 * 1024;

SessionId SessionOf(ENetPeer* peer) {
  return static_cast<SessionId>(reinterpret_cast<uintptr_t>(peer->data));
}

sockaddr_in ToSockaddr(const ENetAddress& a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_addr.s_addr = a.host;  // ENet keeps the address in network order
  s.sin_port = htons(a.port);
  return s;
}

// Whether a plain socket (one that shares with nobody) could take the address now.
bool PortIsFree(const ENetAddress& address) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  const sockaddr_in s = ToSockaddr(address);
  const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&s), sizeof s) == 0;
  ::close(fd);
  return ok;
}

// An ENet host on a socket bound by us, so several may share the port.
ENetHost* SharedHost(const ENetAddress& address, size_t slots) {
  ENetHost* host = enet_host_create(nullptr, slots, 1, 0, 0);  // an unbound socket
  if (!host) return nullptr;
  const int one = 1;
  const sockaddr_in s = ToSockaddr(address);
  if (::setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 ||
      ::bind(host->socket, reinterpret_cast<const sockaddr*>(&s), sizeof s) != 0) {
    enet_host_destroy(host);
    return nullptr;
  }
  return host;
}

uint16_t BoundPort(ENetHost* host) {
  ENetAddress bound{};
  return enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : 0;
}

bool InUse(const ENetPeer& peer) { return peer.state != ENET_PEER_STATE_DISCONNECTED; }

// Whether a datagram asks for a new connection (ENet's connect command, first in its datagram).
bool IsConnectRequest(const uint8_t* data, size_t length) {
  if (length < 2) return false;
  const uint16_t peer_id = static_cast<uint16_t>(data[0] << 8 | data[1]);  // network order
  if (peer_id & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;       // the relay never compresses
  const size_t header = (peer_id & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  return length > header && (data[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// Asks for `bytes` of receive buffer (past net.core.rmem_max when the process may) and returns
// what the kernel gave, in the same terms.
size_t SetReceiveBuffer(int fd, size_t bytes) {
  const int asked = static_cast<int>(std::min<size_t>(bytes, INT32_MAX / 2));
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &asked, sizeof asked) != 0) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked);
  }
  int got = 0;
  socklen_t size = sizeof got;
  if (::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &got, &size) != 0) return 0;
  return static_cast<size_t>(got) / 2;  // Linux reports twice the figure set, for its own overhead
}

}  // namespace

std::unique_ptr<RelayHost> RelayHost::Create(const Settings& settings, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  if (!ValidateSettings(settings, error)) return nullptr;
  if (!InitEnet()) {
    *error = "ENet could not be initialised";
    return nullptr;
  }
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, settings.bind.c_str()) != 0 &&
      enet_address_set_host(&address, settings.bind.c_str()) != 0) {
    *error = "cannot resolve bind address " + settings.bind;
    return nullptr;
  }
  address.port = settings.port;
  const std::string where = settings.bind + ":" + std::to_string(settings.port);
  std::unique_ptr<RelayHost> self(new RelayHost());
  if (settings.hosts == 1) {
    // One host binds as a plain socket, so a second relay on the port fails to bind.
    ENetHost* host = enet_host_create(&address, settings.max_peers, 1, 0, 0);
    if (!host) {
      *error = "cannot bind " + where;
      return nullptr;
    }
    self->lanes_.push_back({host, settings.max_peers, false});
  } else {
    // Shared sockets would join another relay's: make sure nobody holds the port first.
    if (settings.port != 0 && !PortIsFree(address)) {
      *error = "cannot bind " + where;
      return nullptr;
    }
    for (uint32_t i = 0; i < settings.hosts; ++i) {
      ENetHost* host = SharedHost(address, settings.max_peers);
      if (!host) {
        *error = "cannot bind " + where + " for host " + std::to_string(i + 1);
        return nullptr;  // the lanes made so far go with self
      }
      self->lanes_.push_back({host, settings.max_peers, false});
      if (address.port == 0) address.port = BoundPort(host);  // the others share the port picked
    }
  }
  const size_t receive_bytes = std::max(kMinReceiveBytes, size_t{settings.max_peers} * kReceiveBytesPerPeer);
  size_t least_received = receive_bytes;
  for (Lane& lane : self->lanes_) {
    lane.host->maximumPacketSize = kEnetMaxPacketBytes;
    lane.host->duplicatePeers = settings.max_peers_per_address;  // ENet refuses more per IP itself
    lane.host->peerCount = std::min(lane.allocated, kMinPeerWindow);
    lane.host->intercept = &RelayHost::OnDatagram;
    least_received = std::min(least_received, SetReceiveBuffer(lane.host->socket, receive_bytes));
  }
  if (least_received < receive_bytes) {
    LogWarn("[relay] each host's receive buffer is " + std::to_string(least_received / 1024) + " KB, not the " +
            std::to_string(receive_bytes / 1024) + " KB its " + std::to_string(settings.max_peers) +
            " peers may need in a burst: raise the sysctl net.core.rmem_max");
  }
  self->port_ = BoundPort(self->lanes_[0].host);
  if (self->port_ == 0) self->port_ = settings.port;
  self->rooms_ = std::make_unique<RelayRooms>(settings, SteadyMs, static_cast<Outbox&>(*self));
  self->last_tick_ms_ = SteadyMs();
  self->exit_when_idle_ms_ = int64_t{settings.exit_when_idle_seconds} * 1000;
  LogInfo("[relay] listening on " + settings.bind + ":" + std::to_string(self->port_) + " with " +
             std::to_string(self->lanes_.size()) + " host(s) of " + std::to_string(settings.max_peers) +
             " peers");
  return self;
}

RelayHost::~RelayHost() {
  Shutdown();
  for (Lane& lane : lanes_) {
    lane.host->peerCount = lane.allocated;  // ENet frees every slot it allocated
    enet_host_destroy(lane.host);
  }
}

size_t RelayHost::WalkedSlots() const {
  size_t n = 0;
  for (const Lane& lane : lanes_) n += lane.host->peerCount;
  return n;
}

void RelayHost::Send(SessionId to, const Bytes& message) {
  auto it = peers_.find(to);
  if (it == peers_.end()) return;
  ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(it->second.peer, 0, packet) != 0) enet_packet_destroy(packet);
  lanes_[it->second.lane].to_flush = true;
}

void RelayHost::Close(SessionId who) {
  auto it = peers_.find(who);
  if (it == peers_.end()) return;
  ENetPeer* peer = it->second.peer;
  peer->data = nullptr;  // its disconnect event no longer concerns the room logic
  enet_peer_disconnect_later(peer, 0);
  closing_.push_back({peer, peer->connectID, SteadyMs() + kCloseGraceMs});
  lanes_[it->second.lane].to_flush = true;
  Forget(it->second);
  peers_.erase(it);
}

void RelayHost::Forget(const PeerRef& ref) {
  auto it = per_address_.find(ref.address);
  if (it != per_address_.end() && --it->second == 0) per_address_.erase(it);
}

void RelayHost::OnConnect(size_t lane, ENetPeer* peer) {
  const Settings& settings = rooms_->GetSettings();
  uint32_t& count = per_address_[peer->address.host];
  if (count >= settings.max_peers_per_address) {
    // Over its address's share (on other hosts of this process): this peer only is refused.
    ++refused_by_address_;
    if (count == 0) per_address_.erase(peer->address.host);
    char text[INET_ADDRSTRLEN] = "?";
    in_addr a{peer->address.host};
    inet_ntop(AF_INET, &a, text, sizeof text);
    address_warnings_.Warn(SteadyMs(), "peers over their address's share",
                           std::string("[relay] refused a peer from ") + text + ": more than " +
                               std::to_string(settings.max_peers_per_address) + " peers from that address");
    enet_peer_disconnect_now(peer, 0);
    return;
  }
  ++count;
  const SessionId id = rooms_->Open();
  peers_[id] = {peer, lane, peer->address.host};
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  const uint32_t t = settings.player_timeout_ms;
  enet_peer_timeout(peer, 0, t / 2, t);
}

thread_local RelayHost::Lane* RelayHost::serviced_ = nullptr;

int RelayHost::OnDatagram(ENetHost* host, ENetEvent*) {
  Lane* lane = serviced_;
  if (lane && lane->host == host && IsConnectRequest(host->receivedData, host->receivedDataLength)) {
    WidenForConnect(*lane);
  }
  return 0;  // ENet handles every datagram itself
}

void RelayHost::WidenForConnect(Lane& lane) {
  // ENet gives a connect the lowest free slot of the window and ignores it when there is none:
  // the peer then waits for its own resend (half a second, then longer, until it gives up). So
  // the window is widened before ENet looks, whenever its last quarter has begun to fill.
  ENetHost* host = lane.host;
  while (host->peerCount < lane.allocated && InUse(host->peers[host->peerCount * 3 / 4])) {
    host->peerCount = std::min(lane.allocated, host->peerCount * 2);
  }
}

void RelayHost::ServiceLane(size_t lane, int& budget) {
  ENetHost* host = lanes_[lane].host;
  lanes_[lane].to_flush = true;
  serviced_ = &lanes_[lane];
  struct Done {
    ~Done() { serviced_ = nullptr; }
  } done;
  ENetEvent event;
  // ENet stops reading a socket at the first connect or disconnect it meets, and after 256
  // datagrams: read on while datagrams wait, or a burst of connects fills the socket until the
  // kernel drops what comes next.
  while (budget > 0) {
    int result = enet_host_service(host, &event, 0);
    if (result <= 0) return;
    while (result > 0 && budget > 0) {
      --budget;
      OnEvent(lane, event);
      result = enet_host_check_events(host, &event);
    }
    if (!Readable(host->socket)) return;
  }
}

void RelayHost::OnEvent(size_t lane, const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: OnConnect(lane, event.peer); break;
    case ENET_EVENT_TYPE_RECEIVE: {
      const SessionId id = SessionOf(event.peer);
      if (id) rooms_->Receive(id, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const SessionId id = SessionOf(event.peer);
      if (id) {
        auto it = peers_.find(id);
        if (it != peers_.end()) {
          Forget(it->second);
          peers_.erase(it);
        }
        event.peer->data = nullptr;
        rooms_->Closed(id);
      }
      break;
    }
    case ENET_EVENT_TYPE_NONE: break;
  }
}

void RelayHost::ResizeWindows() {
  for (Lane& lane : lanes_) {
    ENetHost* host = lane.host;
    size_t used = 0, top = 0;
    for (size_t i = 0; i < host->peerCount; ++i) {
      if (!InUse(host->peers[i])) continue;
      ++used;
      top = i + 1;
    }
    size_t window = host->peerCount;
    if (used * 4 >= window * 3) window = std::min(lane.allocated, window * 2);
    // Slots past the window are never handed out, so only free ones may drop out of it.
    else if (top * 4 <= window && window / 2 >= kMinPeerWindow) window /= 2;
    host->peerCount = window;
  }
}

void RelayHost::ResetUnresponsive(int64_t now) {
  std::erase_if(closing_, [&](const Closing& c) {
    if (c.peer->connectID != c.connect_id || !InUse(*c.peer)) return true;  // gone, or slot reused
    if (now < c.reset_at) return false;
    enet_peer_reset(c.peer);
    return true;
  });
}

void RelayHost::Service(uint32_t timeout_ms) {
  if (shut_down_) return;
  int64_t now = SteadyMs();
  const int64_t until_tick = std::max<int64_t>(0, last_tick_ms_ + kTickEveryMs - now);
  std::vector<pollfd> fds(lanes_.size());
  for (size_t i = 0; i < lanes_.size(); ++i) fds[i] = {lanes_[i].host->socket, POLLIN, 0};
  ::poll(fds.data(), fds.size(), static_cast<int>(std::min<int64_t>(timeout_ms, until_tick)));
  now = SteadyMs();
  // Hosts with datagrams waiting are serviced now; every host on each tick, for ENet's own
  // resends, pings and time-outs.
  const bool tick = now - last_tick_ms_ >= kTickEveryMs;
  int budget = kMaxEventsPerService;
  for (size_t i = 0; i < lanes_.size(); ++i) {
    if (tick || (fds[i].revents & POLLIN)) ServiceLane(i, budget);
  }
  if (tick) {
    last_tick_ms_ = now;
    rooms_->Tick();
    address_warnings_.FlushIfDue(now, "peers over their address's share");
    ResetUnresponsive(now);
    ResizeWindows();
  }
  for (Lane& lane : lanes_) {
    if (!lane.to_flush) continue;
    lane.to_flush = false;
    enet_host_flush(lane.host);
  }
}

void RelayHost::Run(const std::atomic<bool>& stop) {
  int64_t used_at = SteadyMs();
  while (!stop.load(std::memory_order_relaxed)) {
    Service(5);
    if (exit_when_idle_ms_ <= 0) continue;
    const int64_t now = SteadyMs();
    if (!peers_.empty()) {
      used_at = now;
    } else if (now - used_at >= exit_when_idle_ms_) {
      LogInfo("[relay] no client for " + std::to_string(exit_when_idle_ms_ / 1000) + " s: stopping");
      break;
    }
  }
  Shutdown();
}

void RelayHost::Shutdown() {
  if (shut_down_ || lanes_.empty() || !rooms_) return;
  shut_down_ = true;
  rooms_->Shutdown();
  for (Lane& lane : lanes_) enet_host_flush(lane.host);
  // Give the goodbyes a moment to be acknowledged; peers that do not answer are dropped.
  const int64_t until = SteadyMs() + kShutdownGraceMs;
  auto connected = [&] {
    size_t n = 0;
    for (const Lane& lane : lanes_) n += lane.host->connectedPeers;
    return n;
  };
  ENetEvent event;
  while (connected() > 0 && SteadyMs() < until) {
    for (Lane& lane : lanes_) {
      if (enet_host_service(lane.host, &event, lanes_.size() == 1 ? 10 : 1) > 0 &&
          event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
      }
    }
  }
  for (Lane& lane : lanes_) {
    for (size_t i = 0; i < lane.host->peerCount; ++i) {
      if (InUse(lane.host->peers[i])) enet_peer_reset(&lane.host->peers[i]);
    }
  }
  peers_.clear();
  per_address_.clear();
  closing_.clear();
  LogInfo("[relay] stopped");
}

}  // namespace relay_server
