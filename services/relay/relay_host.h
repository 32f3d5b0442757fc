#pragma once
// The relay's ENet host: one UDP socket, one reliable ordered channel, one relay message per
// ENet packet. It feeds the room logic and carries out what the room logic sends. Used by the
// skylatch-relay program and by the relay embedded in a game process.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/relay/enet_setup.h"
#include "services/relay/relay_rooms.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace relay_server {

using relay::InitEnet;
using relay::kEnetMaxPacketBytes;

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
  // Services until stop is set (checked every few milliseconds), then shuts down.
  void Run(const std::atomic<bool>& stop);
  // Tells every client the server stops and lets the goodbyes go out (bounded wait).
  void Shutdown();

  const RelayRooms& Rooms() const { return *rooms_; }

 private:
  RelayHost() = default;
  void Send(SessionId to, const Bytes& message) override;
  void Close(SessionId who) override;

  ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  std::unique_ptr<RelayRooms> rooms_;
  std::unordered_map<SessionId, ENetPeer*> peers_;
  int64_t last_tick_ms_ = 0;
  bool shut_down_ = false;
};

}  // namespace relay_server
