#pragma once
// The relay's ENet hosts: one or more UDP sockets sharing the port (the kernel spreads clients
// over them by address), one reliable ordered channel, one relay message per ENet packet. They
// feed one room logic and carry out what it sends. Used by the skylatch-relay program and by
// the relay embedded in a game process.
//
// ENet walks every peer slot of a host on each service and flush, so each host walks only a
// window of its slots that grows with the peers it holds (ahead of each connect, which ENet
// would turn away from a full window) and shrinks when they leave; a host with nothing to read
// or send is left alone between the periodic passes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/relay/enet_setup.h"
#include "services/relay/relay_rooms.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace relay_server {

using relay::InitEnet;
using relay::kEnetMaxPacketBytes;

// Peer slots a host walks at least, however few peers it holds.
inline constexpr size_t kMinPeerWindow = 32;

class RelayHost : private Outbox {
 public:
  // Binds settings.bind:settings.port (port 0 picks a free one). Null with *error when the
  // address cannot be bound (for example because another relay holds the port).
  static std::unique_ptr<RelayHost> Create(const Settings& settings, std::string* error);
  ~RelayHost() override;
  RelayHost(const RelayHost&) = delete;
  RelayHost& operator=(const RelayHost&) = delete;

  uint16_t Port() const { return port_; }
  // Handles network events for up to timeout_ms and runs the room logic's time-outs.
  void Service(uint32_t timeout_ms);
  // Services until stop is set (checked every few milliseconds), or until no client has been
  // connected for the settings' exit_when_idle_seconds, then shuts down.
  void Run(const std::atomic<bool>& stop);
  // Clients connected now (signed in or not).
  size_t ConnectedPeers() const { return peers_.size(); }
  // Tells every client the server stops and lets the goodbyes go out (bounded wait).
  void Shutdown();

  const RelayRooms& Rooms() const { return *rooms_; }
  size_t HostCount() const { return lanes_.size(); }
  // Peer slots ENet walks now, over every host.
  size_t WalkedSlots() const;
  // Peers refused because their address holds too many already.
  uint64_t RefusedByAddress() const { return refused_by_address_; }

 private:
  struct Lane {
    ENetHost* host = nullptr;
    size_t allocated = 0;  // slots ENet allocated
    bool to_flush = false;
  };
  struct PeerRef {
    ENetPeer* peer = nullptr;
    size_t lane = 0;
    uint32_t address = 0;
  };
  struct Closing {
    ENetPeer* peer = nullptr;
    uint32_t connect_id = 0;
    int64_t reset_at = 0;
  };

  RelayHost() = default;
  void Send(SessionId to, const Bytes& message) override;
  void Close(SessionId who) override;
  void ServiceLane(size_t lane, int& budget);
  // Sees each datagram before ENet handles it, on the lane being serviced.
  static int OnDatagram(ENetHost* host, ENetEvent* event);
  static void WidenForConnect(Lane& lane);
  void OnEvent(size_t lane, const ENetEvent& event);
  void OnConnect(size_t lane, ENetPeer* peer);
  void Forget(const PeerRef& ref);
  void ResizeWindows();
  void ResetUnresponsive(int64_t now);

  static thread_local Lane* serviced_;
  std::vector<Lane> lanes_;
  uint16_t port_ = 0;
  std::unique_ptr<RelayRooms> rooms_;
  std::unordered_map<SessionId, PeerRef> peers_;
  std::unordered_map<uint32_t, uint32_t> per_address_;
  std::vector<Closing> closing_;
  uint64_t refused_by_address_ = 0;
  RepeatedWarnings address_warnings_;
  int64_t last_tick_ms_ = 0;
  int64_t exit_when_idle_ms_ = 0;
  bool shut_down_ = false;
};

}  // namespace relay_server
