#pragma once
// The baseline of the relay's throughput: raw ENet hosts that share one loopback port, as the
// relay's do, and forward each packet to the partner peer with no room logic. A peer's first
// packet names its index (4 bytes) and comes back as the sign that it is known; every later
// packet goes to the peer of the partner index (0 with 1, 2 with 3, ...). Each host walks all
// of its slots, as ENet does unless told otherwise.
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/relay/bench_common.h"

namespace relay_bench {

inline constexpr size_t kIndexBytes = 4;

class RawForwarder {
 public:
  RawForwarder(size_t hosts, size_t slots_per_host, size_t peers) : by_index_(peers, nullptr) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (size_t i = 0; i < hosts; ++i) {
      ENetHost* host = enet_host_create(nullptr, slots_per_host, 1, 0, 0);
      if (!host) break;
      const int one = 1;
      ::setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, static_cast<int>(slots_per_host * 1024));
      if (::bind(host->socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        enet_host_destroy(host);
        break;
      }
      hosts_.push_back(host);
      at.sin_port = htons(PortOf(host));  // the others share the port picked
    }
  }
  ~RawForwarder() {
    for (ENetHost* h : hosts_) enet_host_destroy(h);
  }
  RawForwarder(const RawForwarder&) = delete;
  RawForwarder& operator=(const RawForwarder&) = delete;

  bool Ok() const { return !hosts_.empty(); }
  uint16_t Port() const { return PortOf(hosts_.front()); }

  // Waits up to 5 ms for a datagram; services the hosts that have one (every host each 20 ms,
  // for ENet's resends and pings) until their sockets are empty, and flushes them.
  void Service() {
    std::vector<pollfd> fds;
    for (ENetHost* h : hosts_) fds.push_back({h->socket, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 5);
    const auto now = std::chrono::steady_clock::now();
    const bool tick = now - last_tick_ >= std::chrono::milliseconds(20);
    if (tick) last_tick_ = now;
    dirty_.assign(hosts_.size(), false);
    for (size_t i = 0; i < hosts_.size(); ++i) {
      if (!tick && !(fds[i].revents & POLLIN)) continue;
      dirty_[i] = true;
      ENetEvent e;
      for (int n = 0; n < 100000 && enet_host_service(hosts_[i], &e, 0) > 0; ++n) {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) Forward(e);
      }
    }
    for (size_t i = 0; i < hosts_.size(); ++i) {
      if (dirty_[i]) enet_host_flush(hosts_[i]);
    }
  }

 private:
  void Forward(const ENetEvent& e) {
    const ENetPacket* p = e.packet;
    if (!e.peer->data && p->dataLength == kIndexBytes) {
      uint32_t index = 0;
      std::memcpy(&index, p->data, kIndexBytes);
      if (index < by_index_.size()) {
        by_index_[index] = e.peer;
        e.peer->data = reinterpret_cast<void*>(uintptr_t{index} + 1);
        enet_peer_send(e.peer, 0, enet_packet_create(p->data, p->dataLength, ENET_PACKET_FLAG_RELIABLE));
      }
    } else if (e.peer->data) {
      const size_t me = reinterpret_cast<uintptr_t>(e.peer->data) - 1;
      if (ENetPeer* partner = by_index_[me ^ 1]) {
        enet_peer_send(partner, 0, enet_packet_create(p->data, p->dataLength, ENET_PACKET_FLAG_RELIABLE));
        for (size_t h = 0; h < hosts_.size(); ++h) dirty_[h] = dirty_[h] || hosts_[h] == partner->host;
      }
    }
    enet_packet_destroy(e.packet);
  }

  std::vector<ENetHost*> hosts_;
  std::vector<ENetPeer*> by_index_;
  std::vector<bool> dirty_;  // hosts with something to send this pass
  std::chrono::steady_clock::time_point last_tick_{};
};

}  // namespace relay_bench
