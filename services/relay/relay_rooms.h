#pragma once
// The relay's lobby and room logic, free of any I/O: sessions, the lobby, rooms and their
// actors, properties, the master client, forwarding of remote calls stamped with the sender's
// actor id, scene synchronisation, the application id check, size and rate limits, and
// time-outs driven by the injected clock. The ENet host and the in-process transport both
// drive one of these. Single-threaded: the owner calls every method from one thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/relay/protocol.h"
#include "services/relay/relay_log.h"
#include "services/relay/settings.h"

namespace relay_server {

// The server speaks the shared wire format.
using namespace relay::wire;

using SessionId = uint64_t;
using NowFn = std::function<int64_t()>;  // monotonic milliseconds

// Where the room logic sends. Messages to one session arrive reliably and in order.
class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void Send(SessionId to, const Bytes& message) = 0;
  // Ends the session's link once the messages already sent have gone out.
  virtual void Close(SessionId who) = 0;
};

struct RelayStats {
  uint64_t messages_in = 0;
  uint64_t calls_forwarded = 0;  // one per receiving member
  uint64_t dropped = 0;          // oversized, malformed or not allowed
  uint64_t refused_over_limits = 0;  // properties, joins and creates refused by a size limit
};

// Bytes a set of properties counts against the limits: keys and values as sent.
size_t PropertyBytes(const std::string& key, const PropertyValue& value);
size_t PropertyBytes(const Properties& properties);

class RelayRooms {
 public:
  RelayRooms(Settings settings, NowFn now, Outbox& outbox);
  RelayRooms(const RelayRooms&) = delete;
  RelayRooms& operator=(const RelayRooms&) = delete;

  // A peer's link is up; returns its session.
  SessionId Open();
  // One message from a session.
  void Receive(SessionId session, std::span<const uint8_t> bytes);
  // The link of a session ended from the peer's side (or was lost).
  void Closed(SessionId session);
  // Time-outs of silent sessions and expiry of inactive players.
  void Tick();
  // Tells every session that the server stops and closes them all.
  void Shutdown();

  const Settings& GetSettings() const { return settings_; }
  const RelayStats& Stats() const { return stats_; }
  size_t SessionCount() const { return sessions_.size(); }
  size_t RoomCount() const { return rooms_.size(); }

 private:
  struct Actor {
    int32_t id = 0;
    SessionId session = 0;  // 0 while inactive
    std::string nickname;
    Properties properties;
    bool inactive = false;
    int64_t inactive_since = 0;
  };
  struct Room {
    uint64_t seq = 0;  // creation order
    RoomRecord record;
    int32_t next_actor = 1;
    std::map<int32_t, Actor> actors;
    std::optional<RoomListEntry> announced;  // what lobby members were last told
  };
  struct Session {
    SessionId id = 0;
    bool authed = false;
    int64_t opened_at = 0;
    std::string nickname;
    int64_t last_heard = 0;
    double tokens = 0;
    int64_t refilled_at = 0;
    bool in_lobby = false;
    uint64_t room = 0;  // room seq, 0 when in none
    int32_t actor = 0;
    RepeatedWarnings warnings;
  };

  void Handle(Session& s, const c2s::Hello& m);
  void Handle(Session& s, const c2s::Ping& m);
  void Handle(Session& s, const c2s::JoinLobby& m);
  void Handle(Session& s, const c2s::LeaveLobby& m);
  void Handle(Session& s, const c2s::CreateRoom& m);
  void Handle(Session& s, const c2s::JoinRoom& m);
  void Handle(Session& s, const c2s::LeaveRoom& m);
  void Handle(Session& s, const c2s::SetProperty& m);
  void Handle(Session& s, const c2s::SetRoomFlags& m);
  void Handle(Session& s, const c2s::Call& m);
  void Handle(Session& s, const c2s::LoadScene& m);

  bool TakeToken(Session& s);
  // A warning about what this peer sent: the first of a window is logged, the rest counted.
  void PeerWarn(Session& s, const std::string& text);
  void Send(SessionId to, const ServerMessage& m);
  void SendToMembers(const Room& room, const ServerMessage& m, SessionId except = 0);
  // Ends a session from the server's side: tells it why, then closes its link.
  void Kick(Session& s, DisconnectCause cause);
  // Takes the session out of its room (inactive when the room keeps players for a while).
  void LeaveRoom(Session& s, bool become_inactive, const char* reason);
  void Forget(Session& s, bool become_inactive);
  void RemoveRoom(Room& room, const char* reason);
  void PickMaster(Room& room);
  void AnnounceToLobby(Room& room);
  RoomListEntry EntryOf(const Room& room) const;
  bool Listed(const Room& room) const;
  bool Full(const Room& room) const;
  Room* RoomOf(const Session& s);
  s2c::JoinedRoom Snapshot(const Room& room, int32_t local_actor, bool created) const;
  // Why an actor's properties cannot be held (nullptr when they can); `others` is what the rest
  // of the room already holds.
  const char* ActorPropertiesProblem(const Properties& properties, size_t others) const;
  size_t RoomBytes(const Room& room, int32_t except_actor = 0) const;

  Settings settings_;
  NowFn now_;
  Outbox& outbox_;
  RelayStats stats_;
  SessionId next_session_ = 1;
  uint64_t next_room_seq_ = 1;
  std::unordered_map<SessionId, Session> sessions_;
  std::map<uint64_t, Room> rooms_;  // in creation order
  std::unordered_map<std::string, uint64_t> room_by_name_;
  std::set<SessionId> lobby_;
};

}  // namespace relay_server
