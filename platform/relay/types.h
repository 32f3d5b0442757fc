#pragma once
// Records the relay client hands to the game: players, rooms, room list entries, remote calls.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/relay/protocol.h"

namespace relay {

using wire::DisconnectCause;
using wire::ErrorCode;
using wire::Properties;
using wire::PropertyValue;
using wire::ToString;

struct Player {
  int32_t actor_id = 0;  // 0 outside a room
  std::string nickname;
  Properties properties;
  bool is_local = false;
  bool is_inactive = false;  // left the room but keeps its slot for the room's time-to-live

  // The property or nullptr when it is missing.
  const PropertyValue* Find(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
  }
};

struct RoomOptions {
  uint8_t max_players = 0;  // 0: no limit
  uint32_t player_ttl_ms = 0;
  bool is_open = true;
  bool is_visible = true;
  Properties custom_properties;
};

// The room record the relay sends, with the members as this client knows them.
struct Room : wire::RoomRecord {
  std::map<int32_t, Player> players;  // by actor id, the local player included

  const Player* Find(int32_t actor_id) const {
    auto it = players.find(actor_id);
    return it == players.end() ? nullptr : &it->second;
  }
};

// One room of the lobby's list.
struct RoomInfo {
  std::string name;
  uint8_t max_players = 0;
  uint8_t player_count = 0;
  bool is_open = true;
  bool removed_from_list = false;  // gone, hidden, closed or full
  uint32_t order = 0;              // creation order
};

enum class RpcTarget { All };

// A remote call as a receiver sees it.
struct RpcCall {
  std::string name;
  int32_t sender_actor_id = 0;
  std::optional<std::string> argument;  // the packet's JSON, or none for calls without one
};

}  // namespace relay
