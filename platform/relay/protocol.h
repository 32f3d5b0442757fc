#pragma once
// The relay's wire format, shared by the client library and the server: the messages, their
// codec and its validation. One message per transport packet:
//   [u8 version][u8 type][fields...]
// Integers are little-endian; texts are a length (u16, or u32 for call arguments) and bytes;
// booleans are one byte that must be 0 or 1. The decoder checks every length, range and tag
// and refuses trailing bytes, so a message either decodes completely or not at all.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace relay::wire {

inline constexpr uint8_t kProtocolVersion = 1;

// Field limits enforced by the decoder (the server adds its own message size limit on top).
inline constexpr size_t kMaxAppIdBytes = 128;
inline constexpr size_t kMaxNicknameBytes = 64;
inline constexpr size_t kMaxRoomNameBytes = 64;
inline constexpr size_t kMaxKeyBytes = 64;
inline constexpr size_t kMaxTextValueBytes = 4096;
inline constexpr size_t kMaxPropertiesPerSet = 64;
inline constexpr size_t kMaxCallNameBytes = 64;
inline constexpr size_t kMaxCallArgumentBytes = 1u << 20;
inline constexpr size_t kMaxSceneNameBytes = 128;
inline constexpr size_t kMaxMessageTextBytes = 256;
inline constexpr size_t kMaxPlayersPerRoom = 255;
inline constexpr size_t kMaxRoomListEntries = 4096;

// A custom property: 32- or 64-bit integer, boolean or text.
using PropertyValue = std::variant<int32_t, int64_t, bool, std::string>;
using Properties = std::map<std::string, PropertyValue>;

enum class DisconnectCause : uint8_t {
  None = 0,
  ClientRequest = 1,
  ServerTimeout = 2,      // the server heard nothing from this client for its time-out
  ClientTimeout = 3,      // this client heard nothing from the server (or lost the link)
  InvalidAppId = 4,
  ServerShutdown = 5,
  RateLimited = 6,        // the client sent more messages than the server allows
  ConnectFailed = 7,      // no relay answered
  IncompatibleVersion = 8,
};
inline constexpr uint8_t kMaxDisconnectCause = 8;
const char* ToString(DisconnectCause cause);

// Reasons for a refused create or join (the game reports code and message).
enum class ErrorCode : int16_t {
  RoomNameTaken = 1,
  RoomMissing = 2,
  RoomClosed = 3,
  RoomFull = 4,
  InvalidRequest = 5,
  TooManyRooms = 6,
  RoomTooLarge = 7,  // the room's state is larger than the server sends to a joiner
};
inline constexpr int16_t kMaxErrorCode = 7;

// A room as the server keeps it and a member sees it: the server's room, the joiner's snapshot
// and the client's current room all hold this one record.
struct RoomRecord {
  std::string name;
  uint8_t max_players = 0;  // 0: no limit
  uint32_t player_ttl_ms = 0;
  bool is_open = true;
  bool is_visible = true;
  Properties custom_properties;
  int32_t master_actor_id = 0;
  std::string scene;  // the scene the master last loaded ("" before)
  bool operator==(const RoomRecord&) const = default;
};

// ---- client to server ----
namespace c2s {
struct Hello {
  std::string app_id;
  std::string nickname;
  bool operator==(const Hello&) const = default;
};
struct Ping { bool operator==(const Ping&) const = default; };
struct JoinLobby { bool operator==(const JoinLobby&) const = default; };
struct LeaveLobby { bool operator==(const LeaveLobby&) const = default; };
struct CreateRoom {
  std::string name;
  uint8_t max_players = 0;  // 0: no limit
  uint32_t player_ttl_ms = 0;
  bool open = true;
  bool visible = true;
  Properties room_properties;
  Properties player_properties;  // the joiner's properties travel with the join
  bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
  std::string name;
  Properties player_properties;
  bool operator==(const JoinRoom&) const = default;
};
struct LeaveRoom {
  bool become_inactive = true;
  bool operator==(const LeaveRoom&) const = default;
};
struct SetProperty {
  std::string key;
  PropertyValue value;
  bool operator==(const SetProperty&) const = default;
};
struct SetRoomFlags {
  bool open = true;
  bool visible = true;
  bool operator==(const SetRoomFlags&) const = default;
};
struct Call {
  std::string name;
  std::optional<std::string> argument;
  bool operator==(const Call&) const = default;
};
struct LoadScene { std::string name; bool operator==(const LoadScene&) const = default; };
}  // namespace c2s

using ClientMessage = std::variant<c2s::Hello, c2s::Ping, c2s::JoinLobby, c2s::LeaveLobby,
                                   c2s::CreateRoom, c2s::JoinRoom, c2s::LeaveRoom,
                                   c2s::SetProperty, c2s::SetRoomFlags, c2s::Call, c2s::LoadScene>;

// ---- server to client ----
struct PlayerInfo {
  int32_t actor_id = 0;
  std::string nickname;
  bool inactive = false;
  Properties properties;
  bool operator==(const PlayerInfo&) const = default;
};

struct RoomListEntry {
  std::string name;
  uint8_t max_players = 0;
  uint8_t player_count = 0;
  bool open = true;
  bool removed = false;  // no longer listed (gone, hidden, closed or full)
  uint32_t order = 0;    // creation order of the room
  bool operator==(const RoomListEntry&) const = default;
};

namespace s2c {
struct Welcome { uint32_t timeout_ms = 0; bool operator==(const Welcome&) const = default; };
struct Disconnect {
  DisconnectCause cause = DisconnectCause::None;
  bool operator==(const Disconnect&) const = default;
};
struct Pong { bool operator==(const Pong&) const = default; };
struct LobbyJoined { bool operator==(const LobbyJoined&) const = default; };
struct LobbyLeft { bool operator==(const LobbyLeft&) const = default; };
struct RoomList {
  bool full = false;
  std::vector<RoomListEntry> entries;
  bool operator==(const RoomList&) const = default;
};
struct CreateFailed {
  ErrorCode code = ErrorCode::InvalidRequest;
  std::string message;
  bool operator==(const CreateFailed&) const = default;
};
struct JoinFailed {
  ErrorCode code = ErrorCode::InvalidRequest;
  std::string message;
  bool operator==(const JoinFailed&) const = default;
};
struct JoinedRoom {
  bool created = false;
  int32_t local_actor_id = 0;
  RoomRecord room;
  std::vector<PlayerInfo> players;  // by actor id
  bool operator==(const JoinedRoom&) const = default;
};
struct LeftRoom { bool operator==(const LeftRoom&) const = default; };
struct PlayerEntered { PlayerInfo player; bool operator==(const PlayerEntered&) const = default; };
struct PlayerLeft {
  int32_t actor_id = 0;
  bool inactive = false;
  bool operator==(const PlayerLeft&) const = default;
};
struct PropertyChanged {
  int32_t actor_id = 0;
  std::string key;
  PropertyValue value;
  bool operator==(const PropertyChanged&) const = default;
};
struct MasterSwitched {
  int32_t actor_id = 0;
  bool operator==(const MasterSwitched&) const = default;
};
struct RoomFlags {
  bool open = true;
  bool visible = true;
  bool operator==(const RoomFlags&) const = default;
};
struct Call {
  int32_t sender_actor_id = 0;
  std::string name;
  std::optional<std::string> argument;
  bool operator==(const Call&) const = default;
};
struct SceneChanged { std::string name; bool operator==(const SceneChanged&) const = default; };
}  // namespace s2c

using ServerMessage =
    std::variant<s2c::Welcome, s2c::Disconnect, s2c::Pong, s2c::LobbyJoined, s2c::LobbyLeft,
                 s2c::RoomList, s2c::CreateFailed, s2c::JoinFailed, s2c::JoinedRoom, s2c::LeftRoom,
                 s2c::PlayerEntered, s2c::PlayerLeft, s2c::PropertyChanged, s2c::MasterSwitched,
                 s2c::RoomFlags, s2c::Call, s2c::SceneChanged>;

using Bytes = std::vector<uint8_t>;

Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServerMessage& message);

// Decoders of outside input. On failure they return nullopt and, when given, a short reason
// (never the input itself) in *error.
std::optional<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes,
                                                 std::string* error = nullptr);
std::optional<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes,
                                                 std::string* error = nullptr);

// For logs: control characters replaced, length capped, so player text cannot forge log lines.
std::string LogSafe(std::string_view text, size_t max_bytes = 64);

}  // namespace relay::wire
