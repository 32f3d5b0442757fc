/*
 * Carries relay messages over a client-side ENet host with a single peer and one reliable channel.
 * Open resolves the address, starts connecting and hands host and peer to an EnetLink, which owns
 * them until it is destroyed. Poll drives the handshake and collects incoming events, so nothing
 * is received unless it is called regularly; once it has reported Closed, Send and Poll do
 * nothing.
 */
#include "platform/relay/enet_transport.h"

#include <enet/enet.h>

#include "platform/log/log.h"
#include "platform/relay/enet_setup.h"

namespace relay {
namespace {

// Bounds one Poll; events beyond it wait for the next call.
constexpr int kMaxEventsPerPoll = 10000;

class EnetLink final : public Link {
 public:
  EnetLink(ENetHost* host, ENetPeer* peer) : host_(host), peer_(peer) {}
  ~EnetLink() override {
    // Tell the relay we leave; if this datagram is lost the relay times us out instead.
    if (peer_ && !closed_) enet_peer_disconnect_now(peer_, 0);
    // Comes last because the peer lives in memory the host owns.
    enet_host_destroy(host_);
  }

  void Send(const Bytes& message) override {
    if (closed_) return;
    ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
    // A queued packet belongs to ENet; a refused one, for example before the connection is up, is
    // still ours to free.
    if (packet && enet_peer_send(peer_, 0, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
  }

  void Poll(std::vector<LinkEvent>& out) override {
    if (closed_) return;
    ENetEvent event;
    for (int i = 0; i < kMaxEventsPerPoll && enet_host_service(host_, &event, 0) > 0; ++i) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          connected_ = true;
          out.push_back({LinkEvent::Kind::Connected, {}, false});
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          out.push_back({LinkEvent::Kind::Message,
                         Bytes(event.packet->data, event.packet->data + event.packet->dataLength), false});
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          closed_ = true;
          // connected_ is still false if the attempt failed before the handshake finished, which
          // tells that case from a lost link.
          out.push_back({LinkEvent::Kind::Closed, {}, connected_});
          return;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
    enet_host_flush(host_);
  }

 private:
  ENetHost* host_;
  ENetPeer* peer_;
  bool connected_ = false;
  bool closed_ = false;
};

class EnetTransport final : public Transport {
 public:
  EnetTransport(std::string host, uint16_t port, uint32_t timeout_ms)
      : host_(std::move(host)), port_(port), timeout_ms_(timeout_ms) {}

  std::unique_ptr<Link> Open() override {
    if (!InitEnet()) return nullptr;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, host_.c_str()) != 0 &&
        enet_address_set_host(&address, host_.c_str()) != 0) {
      slog::Warn("[relay] cannot resolve relay host " + host_);
      return nullptr;
    }
    address.port = port_;
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host) return nullptr;
    host->maximumPacketSize = kEnetMaxPacketBytes;
    ENetPeer* peer = enet_host_connect(host, &address, 1, 0);
    if (!peer) {
      enet_host_destroy(host);
      return nullptr;
    }
    // 0 keeps ENet's default retry limit; with 10000 ms an unacknowledged link may be dropped from
    // 5000 ms and is dropped by 10000 ms.
    enet_peer_timeout(peer, 0, timeout_ms_ / 2, timeout_ms_);
    enet_host_flush(host);
    return std::make_unique<EnetLink>(host, peer);
  }

 private:
  std::string host_;
  uint16_t port_;
  uint32_t timeout_ms_;
};

}  // namespace

std::unique_ptr<Transport> MakeEnetTransport(std::string host, uint16_t port, uint32_t timeout_ms) {
  return std::make_unique<EnetTransport>(std::move(host), port, timeout_ms);
}

}  // namespace relay
