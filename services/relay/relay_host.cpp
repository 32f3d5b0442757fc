#include "services/relay/relay_host.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

#include "platform/log/log.h"

namespace relay_server {
namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int64_t kTickEveryMs = 20;
constexpr int kMaxEventsPerService = 20000;  // keeps one Service call bounded under load
constexpr int64_t kShutdownGraceMs = 300;

SessionId SessionOf(ENetPeer* peer) {
  return static_cast<SessionId>(reinterpret_cast<uintptr_t>(peer->data));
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
  ENetHost* host = enet_host_create(&address, settings.max_peers, 1, 0, 0);
  if (!host) {
    *error = "cannot bind " + settings.bind + ":" + std::to_string(settings.port);
    return nullptr;
  }
  host->maximumPacketSize = kEnetMaxPacketBytes;
  std::unique_ptr<RelayHost> self(new RelayHost());
  self->host_ = host;
  ENetAddress bound{};
  self->port_ = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : settings.port;
  self->rooms_ = std::make_unique<RelayRooms>(settings, SteadyMs, static_cast<Outbox&>(*self));
  self->last_tick_ms_ = SteadyMs();
  slog::Info("[relay] listening on " + settings.bind + ":" + std::to_string(self->port_));
  return self;
}

RelayHost::~RelayHost() {
  Shutdown();
  if (host_) enet_host_destroy(host_);
}

void RelayHost::Send(SessionId to, const Bytes& message) {
  auto it = peers_.find(to);
  if (it == peers_.end()) return;
  ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(it->second, 0, packet) != 0) enet_packet_destroy(packet);
}

void RelayHost::Close(SessionId who) {
  auto it = peers_.find(who);
  if (it == peers_.end()) return;
  it->second->data = nullptr;  // its disconnect event no longer concerns the room logic
  enet_peer_disconnect_later(it->second, 0);
  peers_.erase(it);
}

void RelayHost::Service(uint32_t timeout_ms) {
  if (shut_down_) return;
  ENetEvent event;
  int handled = 0;
  int result = enet_host_service(host_, &event, timeout_ms);
  while (result > 0 && handled < kMaxEventsPerService) {
    ++handled;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const SessionId id = rooms_->Open();
        peers_[id] = event.peer;
        event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        const uint32_t t = rooms_->GetSettings().player_timeout_ms;
        enet_peer_timeout(event.peer, 0, t / 2, t);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const SessionId id = SessionOf(event.peer);
        if (id) rooms_->Receive(id, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const SessionId id = SessionOf(event.peer);
        if (id) {
          peers_.erase(id);
          event.peer->data = nullptr;
          rooms_->Closed(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
    result = enet_host_check_events(host_, &event);
  }
  const int64_t now = SteadyMs();
  if (now - last_tick_ms_ >= kTickEveryMs) {
    last_tick_ms_ = now;
    rooms_->Tick();
  }
  enet_host_flush(host_);
}

void RelayHost::Run(const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_relaxed)) Service(5);
  Shutdown();
}

void RelayHost::Shutdown() {
  if (shut_down_ || !host_) return;
  shut_down_ = true;
  rooms_->Shutdown();
  enet_host_flush(host_);
  // Give the goodbyes a moment to be acknowledged; peers that do not answer are dropped.
  const int64_t until = SteadyMs() + kShutdownGraceMs;
  ENetEvent event;
  while (host_->connectedPeers > 0 && SteadyMs() < until) {
    if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
  }
  for (size_t i = 0; i < host_->peerCount; ++i) {
    if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(&host_->peers[i]);
  }
  peers_.clear();
  slog::Info("[relay] stopped");
}

}  // namespace relay_server
