/*
 * Turns client messages into changes to sessions, rooms and the lobby, and sends the resulting
 * notices through the outbox. A link starts with Open, its bytes go through Receive, which checks
 * them and picks the Handle overload for the decoded type, and time-outs happen only when Tick is
 * called. The name index and the room map change together, and a session's room and actor either
 * lead to an active actor or are both zero. Kick and Closed both finish in Forget, which erases
 * the session, so no reference to it may be used afterwards.
 */
#include "services/relay/relay_rooms.h"

#include <algorithm>

#include "services/relay/relay_log.h"

namespace relay_server {
namespace {

std::string Quoted(const std::string& name) { return "'" + LogSafe(name) + "'"; }
std::string Sid(SessionId id) { return "session " + std::to_string(id); }

}  // namespace

// Counts only the key and the bare value, with no overhead per entry: key "hp" with a 32-bit
// number is 2 + 4 = 6 bytes.
size_t PropertyBytes(const std::string& key, const PropertyValue& value) {
  struct Size {
    size_t operator()(int32_t) const { return 4; }
    size_t operator()(int64_t) const { return 8; }
    size_t operator()(bool) const { return 1; }
    size_t operator()(const std::string& text) const { return text.size(); }
  };
  return key.size() + std::visit(Size{}, value);
}

size_t PropertyBytes(const Properties& properties) {
  size_t n = 0;
  for (const auto& [key, value] : properties) n += PropertyBytes(key, value);
  return n;
}

RelayRooms::RelayRooms(Settings settings, NowFn now, Outbox& outbox)
    : settings_(std::move(settings)), now_(std::move(now)), outbox_(outbox) {}

// Ids start at 1, which leaves 0 free to mean no session in actors and in SendToMembers. The
// bucket starts full, so a new client may send a burst at once.
SessionId RelayRooms::Open() {
  Session s;
  s.id = next_session_++;
  s.last_heard = now_();
  s.opened_at = s.last_heard;
  s.refilled_at = s.last_heard;
  s.tokens = settings_.rate_limit_per_second;
  sessions_.emplace(s.id, s);
  return s.id;
}

bool RelayRooms::TakeToken(Session& s) {
  // Token bucket: refills at the rate limit, holds at most one second's worth.
  const double rate = settings_.rate_limit_per_second;
  // At a limit of 20 per second, 100 ms since the last refill adds 2 tokens, and a long silence
  // still leaves no more than 20.
  const int64_t now = now_();
  s.tokens = std::min(rate, s.tokens + double(now - s.refilled_at) * rate / 1000.0);
  s.refilled_at = now;
  if (s.tokens < 1.0) return false;
  s.tokens -= 1.0;
  return true;
}

void RelayRooms::Receive(SessionId id, std::span<const uint8_t> bytes) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& s = it->second;
  ++stats_.messages_in;
  // A token is taken before the size check and the decoding, so oversized and malformed messages
  // use up the rate as well.
  if (!TakeToken(s)) {
    LogWarn("[relay] " + Sid(id) + " sent more than " +
               std::to_string(settings_.rate_limit_per_second) + " messages/s: disconnected");
    Kick(s, DisconnectCause::RateLimited);
    return;
  }
  if (bytes.size() > settings_.max_message_bytes) {
    ++stats_.dropped;
    PeerWarn(s, "[relay] dropped a message of " + std::to_string(bytes.size()) + " bytes from " +
               Sid(id) + " (limit " + std::to_string(settings_.max_message_bytes) + ")");
    return;
  }
  // The version byte is looked at before decoding, so a client with another protocol is told the
  // cause instead of having its hello dropped as malformed. An empty message has no such byte and
  // goes on to the decoder.
  if (!s.authed && !bytes.empty() && bytes[0] != kProtocolVersion) {
    LogWarn("[relay] refused " + Sid(id) + ": protocol version " + std::to_string(bytes[0]));
    Kick(s, DisconnectCause::IncompatibleVersion);
    return;
  }
  std::string error;
  std::optional<ClientMessage> message = DecodeClientMessage(bytes, &error);
  if (!message) {
    ++stats_.dropped;
    PeerWarn(s, "[relay] dropped a malformed message from " + Sid(id) + ": " + error);
    return;
  }
  // Only well-formed messages count as hearing from the peer: garbage keeps no slot alive.
  s.last_heard = now_();
  // The sender's last_heard is already renewed here, but that does not hold off the hello
  // time-out, which Tick counts from opened_at.
  if (!s.authed && !std::holds_alternative<c2s::Hello>(*message)) {
    ++stats_.dropped;
    PeerWarn(s, "[relay] dropped a message from " + Sid(id) + " before its hello");
    return;
  }
  // A handler may kick the session, as a hello with the wrong application id does, so s must not
  // be touched after this call.
  std::visit([&](const auto& m) { Handle(s, m); }, *message);
}

void RelayRooms::Closed(SessionId id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  LogInfo("[relay] " + Sid(id) + " closed its link");
  // Losing the link counts as a possible return: the actor turns inactive if the room has a
  // time-to-live.
  Forget(it->second, true);
}

void RelayRooms::Tick() {
  const int64_t now = now_();
  // Ids are collected first and kicked later, because Kick erases from sessions_ and would
  // invalidate the iterator of the loop over it. Silence is tested first, so a session lands in
  // one list at most.
  std::vector<SessionId> silent, unsigned_in;
  for (auto& [id, s] : sessions_) {
    s.warnings.FlushIfDue(now, Sid(id));
    if (now - s.last_heard > int64_t(settings_.player_timeout_ms)) silent.push_back(id);
    else if (!s.authed && now - s.opened_at > int64_t(settings_.hello_timeout_ms)) unsigned_in.push_back(id);
  }
  for (SessionId id : silent) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) continue;
    LogInfo("[relay] " + Sid(id) + " timed out after " +
               std::to_string(settings_.player_timeout_ms) + " ms of silence");
    Kick(it->second, DisconnectCause::ServerTimeout);
  }
  for (SessionId id : unsigned_in) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) continue;
    LogInfo("[relay] " + Sid(id) + " sent no hello within " +
               std::to_string(settings_.hello_timeout_ms) + " ms");
    Kick(it->second, DisconnectCause::ServerTimeout);
  }
  // Inactive players keep their slot for the room's player time-to-live.
  for (auto& [seq, room] : rooms_) {
    bool expired = false;
    for (auto a = room.actors.begin(); a != room.actors.end();) {
      // With a time-to-live of 60000 ms, an actor inactive since 5000 goes in the first pass at
      // 65000 or later. An actor made inactive by the kicks above has a start no earlier than now,
      // so it stays for this pass. Expiry never empties a room, since LeaveRoom removes a room as
      // soon as its last active actor is gone.
      if (a->second.inactive && now - a->second.inactive_since >= int64_t(room.record.player_ttl_ms)) {
        LogInfo("[relay] room " + Quoted(room.record.name) + ": inactive actor " +
                   std::to_string(a->first) + " expired");
        a = room.actors.erase(a);
        expired = true;
      } else {
        ++a;
      }
    }
    // A freed slot can put a full room back on the lobby's list.
    if (expired) AnnounceToLobby(room);
  }
}

void RelayRooms::Shutdown() {
  LogInfo("[relay] shutting down: " + std::to_string(rooms_.size()) + " rooms, " +
             std::to_string(sessions_.size()) + " sessions");
  // Encoded once for all sessions and sent ahead of each Close, which lets earlier messages go
  // out. The state is then cleared directly, without LeaveRoom, so no client gets leave or master
  // notices on the way down.
  const Bytes bye = Encode(ServerMessage(s2c::Disconnect{DisconnectCause::ServerShutdown}));
  for (const auto& [id, s] : sessions_) {
    outbox_.Send(id, bye);
    outbox_.Close(id);
  }
  sessions_.clear();
  rooms_.clear();
  room_by_name_.clear();
  lobby_.clear();
}

// ---- messages ----

void RelayRooms::Handle(Session& s, const c2s::Hello& m) {
  if (s.authed) {
    ++stats_.dropped;
    return;
  }
  if (m.app_id != settings_.app_id) {
    LogWarn("[relay] refused " + Sid(s.id) + ": invalid application id");
    Kick(s, DisconnectCause::InvalidAppId);
    return;
  }
  s.authed = true;
  s.nickname = m.nickname;
  LogInfo("[relay] " + Sid(s.id) + " connected as " + Quoted(s.nickname));
  // Tells the client the same silence limit that Tick applies to it.
  Send(s.id, s2c::Welcome{settings_.player_timeout_ms});
}

// Receive has already renewed last_heard, so the answer is all that is left to do.
void RelayRooms::Handle(Session& s, const c2s::Ping&) { Send(s.id, s2c::Pong{}); }

void RelayRooms::Handle(Session& s, const c2s::JoinLobby&) {
  // A session is in the lobby or in a room, never both; creating or joining a room takes it out of
  // the lobby. Joining the lobby again while in it just sends the full list once more.
  if (s.room) {
    ++stats_.dropped;
    return;
  }
  s.in_lobby = true;
  lobby_.insert(s.id);
  Send(s.id, s2c::LobbyJoined{});
  s2c::RoomList list;
  list.full = true;
  for (auto& [seq, room] : rooms_) {
    if (Listed(room)) list.entries.push_back(EntryOf(room));
  }
  Send(s.id, list);
}

void RelayRooms::Handle(Session& s, const c2s::LeaveLobby&) {
  if (!s.in_lobby) return;
  s.in_lobby = false;
  lobby_.erase(s.id);
  Send(s.id, s2c::LobbyLeft{});
}

void RelayRooms::Handle(Session& s, const c2s::CreateRoom& m) {
  auto refuse = [&](ErrorCode code, const char* message) {
    LogInfo("[relay] room " + Quoted(m.name) + " not created for " + Sid(s.id) + ": " + message);
    Send(s.id, s2c::CreateFailed{code, message});
  };
  if (s.room) return refuse(ErrorCode::InvalidRequest, "already in a room");
  if (room_by_name_.count(m.name)) return refuse(ErrorCode::RoomNameTaken, "room name already taken");
  if (rooms_.size() >= settings_.max_rooms) return refuse(ErrorCode::TooManyRooms, "too many rooms");
  // The new room has no other actors, so its custom properties are all that counts beside the
  // creator's own.
  if (const char* problem = ActorPropertiesProblem(m.player_properties, PropertyBytes(m.room_properties))) {
    ++stats_.refused_over_limits;
    return refuse(ErrorCode::RoomTooLarge, problem);
  }

  // The room is built as a local and stored only once its snapshot is known to fit. A refusal at
  // that point leaves nothing behind but an unused sequence number.
  Room room;
  room.seq = next_room_seq_++;
  room.record.name = m.name;
  room.record.max_players = m.max_players;
  room.record.player_ttl_ms = m.player_ttl_ms;
  room.record.is_open = m.open;
  room.record.is_visible = m.visible;
  room.record.custom_properties = m.room_properties;
  Actor actor{room.next_actor++, s.id, s.nickname, m.player_properties, false, 0};
  room.record.master_actor_id = actor.id;
  room.actors.emplace(actor.id, actor);
  Bytes snapshot = Encode(ServerMessage(Snapshot(room, actor.id, true)));
  if (snapshot.size() > settings_.max_snapshot_bytes) {
    ++stats_.refused_over_limits;
    return refuse(ErrorCode::RoomTooLarge, "room state too large to send");
  }
  // The local room is moved from here, so everything below must use r.
  Room& r = rooms_.emplace(room.seq, std::move(room)).first->second;
  room_by_name_[r.record.name] = r.seq;

  // Done before AnnounceToLobby, so the creator gets the snapshot and not a lobby update about its
  // own room.
  if (s.in_lobby) lobby_.erase(s.id);
  s.in_lobby = false;
  s.room = r.seq;
  s.actor = actor.id;
  LogInfo("[relay] room " + Quoted(r.record.name) + " created by " + Quoted(s.nickname) + " (actor " +
             std::to_string(actor.id) + ", max " + std::to_string(r.record.max_players) + ")");
  outbox_.Send(s.id, snapshot);
  AnnounceToLobby(r);
}

void RelayRooms::Handle(Session& s, const c2s::JoinRoom& m) {
  auto refuse = [&](ErrorCode code, const char* message) {
    LogInfo("[relay] " + Sid(s.id) + " could not join room " + Quoted(m.name) + ": " + message);
    Send(s.id, s2c::JoinFailed{code, message});
  };
  if (s.room) return refuse(ErrorCode::InvalidRequest, "already in a room");
  auto found = room_by_name_.find(m.name);
  if (found == room_by_name_.end()) return refuse(ErrorCode::RoomMissing, "room does not exist");
  Room& room = rooms_.at(found->second);
  if (!room.record.is_open) return refuse(ErrorCode::RoomClosed, "room is closed");
  if (Full(room)) return refuse(ErrorCode::RoomFull, "room is full");
  if (const char* problem = ActorPropertiesProblem(m.player_properties, RoomBytes(room))) {
    ++stats_.refused_over_limits;
    return refuse(ErrorCode::RoomTooLarge, problem);
  }

  // A joiner that cannot be sent the room never becomes a member: the others hear nothing.
  Actor actor{room.next_actor, s.id, s.nickname, m.player_properties, false, 0};
  // The actor goes into the live room before encoding because the snapshot must list the joiner
  // too; if the result is too large it is taken out again before anyone is told.
  room.actors.emplace(actor.id, actor);
  Bytes snapshot = Encode(ServerMessage(Snapshot(room, actor.id, false)));
  if (snapshot.size() > settings_.max_snapshot_bytes) {
    room.actors.erase(actor.id);
    ++stats_.refused_over_limits;
    return refuse(ErrorCode::RoomTooLarge, "room state too large to send");
  }
  // Advanced only on success, so a refused join uses up no actor id.
  ++room.next_actor;
  if (s.in_lobby) lobby_.erase(s.id);
  s.in_lobby = false;
  s.room = room.seq;
  s.actor = actor.id;
  LogInfo("[relay] room " + Quoted(room.record.name) + ": " + Quoted(s.nickname) + " joined as actor " +
             std::to_string(actor.id));
  // The joiner learns of itself from the snapshot and is therefore left out of the notice to the
  // others.
  outbox_.Send(s.id, snapshot);
  SendToMembers(room, s2c::PlayerEntered{PlayerInfo{actor.id, actor.nickname, false, actor.properties}},
                s.id);
  AnnounceToLobby(room);
}

void RelayRooms::Handle(Session& s, const c2s::LeaveRoom& m) {
  if (!s.room) return;
  // Clears the session's room and tells the remaining members, while the session itself stays
  // connected and gets its own confirmation next.
  LeaveRoom(s, m.become_inactive, "left");
  Send(s.id, s2c::LeftRoom{});
}

void RelayRooms::Handle(Session& s, const c2s::SetProperty& m) {
  Room* room = RoomOf(s);
  if (!room) {
    ++stats_.dropped;
    return;
  }
  Actor& actor = room->actors.at(s.actor);
  // The change is tried on a copy, so a refusal leaves the actor's properties as they were. The
  // actor's own bytes are left out of the room total because the whole changed set is added to it:
  // with a room limit of 1000 and 900 held by others, a set growing from 80 to 120 bytes is
  // refused.
  Properties changed = actor.properties;
  changed[m.key] = m.value;
  if (const char* problem = ActorPropertiesProblem(changed, RoomBytes(*room, actor.id))) {
    ++stats_.dropped;
    ++stats_.refused_over_limits;
    PeerWarn(s, "[relay] " + Sid(s.id) + ": property " + Quoted(m.key) + " dropped (" + problem + ")");
    return;
  }
  actor.properties = std::move(changed);
  // The sender is included, so it sees its change come back once it has been accepted.
  SendToMembers(*room, s2c::PropertyChanged{actor.id, m.key, m.value});
}

void RelayRooms::Handle(Session& s, const c2s::SetRoomFlags& m) {
  Room* room = RoomOf(s);
  // Also catches a session that is in no room, which gets the same warning.
  if (!room || room->record.master_actor_id != s.actor) {
    ++stats_.dropped;
    PeerWarn(s, "[relay] " + Sid(s.id) + " is not a master client: room flags unchanged");
    return;
  }
  room->record.is_open = m.open;
  room->record.is_visible = m.visible;
  LogInfo("[relay] room " + Quoted(room->record.name) + ": open " + (m.open ? "yes" : "no") +
             ", visible " + (m.visible ? "yes" : "no"));
  SendToMembers(*room, s2c::RoomFlags{m.open, m.visible});
  // Closing or hiding a listed room reaches the lobby as a removal, and reopening it as a new
  // entry.
  AnnounceToLobby(*room);
}

void RelayRooms::Handle(Session& s, const c2s::Call& m) {
  Room* room = RoomOf(s);
  if (!room) {
    ++stats_.dropped;
    return;
  }
  // The sender's actor id comes from the session, never from the message.
  const Bytes bytes = Encode(ServerMessage(s2c::Call{s.actor, m.name, m.argument}));
  for (const auto& [id, actor] : room->actors) {
    // Inactive actors have no session to send to, and the caller does not get its own call back.
    if (actor.inactive || actor.session == s.id) continue;
    outbox_.Send(actor.session, bytes);
    ++stats_.calls_forwarded;
  }
}

void RelayRooms::Handle(Session& s, const c2s::LoadScene& m) {
  Room* room = RoomOf(s);
  if (!room || room->record.master_actor_id != s.actor) {
    ++stats_.dropped;
    PeerWarn(s, "[relay] " + Sid(s.id) + " is not a master client: scene not loaded");
    return;
  }
  // Kept in the record, which the snapshot copies, so later joiners learn the current scene. The
  // lobby entry carries no scene, hence no announcement.
  room->record.scene = m.name;
  LogInfo("[relay] room " + Quoted(room->record.name) + ": master loads scene " + Quoted(m.name));
  SendToMembers(*room, s2c::SceneChanged{m.name}, s.id);
}

// ---- helpers ----

void RelayRooms::PeerWarn(Session& s, const std::string& text) { s.warnings.Warn(now_(), Sid(s.id), text); }

void RelayRooms::Send(SessionId to, const ServerMessage& m) { outbox_.Send(to, Encode(m)); }

// Encodes once for all receivers. The default except of 0 leaves nobody out, since active actors
// have session ids from 1 up.
void RelayRooms::SendToMembers(const Room& room, const ServerMessage& m, SessionId except) {
  const Bytes bytes = Encode(m);
  for (const auto& [id, actor] : room.actors) {
    if (!actor.inactive && actor.session != except) outbox_.Send(actor.session, bytes);
  }
}

void RelayRooms::Kick(Session& s, DisconnectCause cause) {
  // The id is copied because Forget destroys s. The cause has to be sent before Close, which only
  // lets out what was sent earlier.
  const SessionId id = s.id;
  Send(id, s2c::Disconnect{cause});
  outbox_.Close(id);
  // A silent player may come back within the room's time-to-live; others leave for good.
  Forget(s, cause == DisconnectCause::ServerTimeout);
}

void RelayRooms::Forget(Session& s, bool become_inactive) {
  // The pending warning count lives in the session and would be lost with it, so it is reported
  // first.
  s.warnings.Flush(Sid(s.id));
  if (s.room) LeaveRoom(s, become_inactive, "disconnected");
  lobby_.erase(s.id);
  sessions_.erase(s.id);  // s is gone after this line
}

RelayRooms::Room* RelayRooms::RoomOf(const Session& s) {
  if (!s.room) return nullptr;
  auto it = rooms_.find(s.room);
  return it == rooms_.end() ? nullptr : &it->second;
}

void RelayRooms::LeaveRoom(Session& s, bool become_inactive, const char* reason) {
  Room* room = RoomOf(s);
  const int32_t actor_id = s.actor;
  // Cleared up front, so each return below leaves the session in no room.
  s.room = 0;
  s.actor = 0;
  if (!room) return;
  auto a = room->actors.find(actor_id);
  if (a == room->actors.end()) return;
  // A time-to-live of 0 means the room keeps nobody, whatever the caller asked for.
  const bool inactive = become_inactive && room->record.player_ttl_ms > 0;
  if (inactive) {
    a->second.inactive = true;
    a->second.session = 0;
    a->second.inactive_since = now_();
  } else {
    room->actors.erase(a);
  }
  LogInfo("[relay] room " + Quoted(room->record.name) + ": actor " + std::to_string(actor_id) + " " +
             reason + (inactive ? " (inactive)" : ""));
  // Sent after the actor is erased or marked inactive, so the one leaving is not among the
  // receivers, and before any master switch, so members hear of the departure first.
  SendToMembers(*room, s2c::PlayerLeft{actor_id, inactive});
  if (room->record.master_actor_id == actor_id) PickMaster(*room);
  const bool anyone_active = std::any_of(room->actors.begin(), room->actors.end(),
                                         [](const auto& kv) { return !kv.second.inactive; });
  // Inactive actors alone do not hold a room open, even with time-to-live remaining. The room is
  // destroyed by this call and must not be used after it.
  if (!anyone_active) {
    RemoveRoom(*room, "empty");
    return;
  }
  AnnounceToLobby(*room);
}

void RelayRooms::PickMaster(Room& room) {
  // The lowest remaining active actor id takes over.
  for (const auto& [id, actor] : room.actors) {
    if (actor.inactive) continue;
    room.record.master_actor_id = id;
    LogInfo("[relay] room " + Quoted(room.record.name) + ": master switched to actor " +
               std::to_string(id));
    SendToMembers(room, s2c::MasterSwitched{id});
    return;
  }
  // Nobody active is left; LeaveRoom removes the room right after this.
  room.record.master_actor_id = 0;
}

void RelayRooms::RemoveRoom(Room& room, const char* reason) {
  LogInfo("[relay] room " + Quoted(room.record.name) + " removed (" + reason + ")");
  // The lobby hears of the removal only if it was last told the room is listed. The flag is set by
  // hand because an open, visible room without players would still count as listed.
  if (room.announced && !room.announced->removed) {
    RoomListEntry gone = EntryOf(room);
    gone.removed = true;
    s2c::RoomList update{false, {gone}};
    for (SessionId id : lobby_) Send(id, update);
  }
  // The name is read from the room itself, so the index entry goes before the room is destroyed.
  room_by_name_.erase(room.record.name);
  rooms_.erase(room.seq);
}

bool RelayRooms::Full(const Room& room) const {
  // A max_players of 0 means no limit. Inactive actors count, which is how their slots stay
  // reserved.
  return room.record.max_players > 0 && room.actors.size() >= room.record.max_players;
}

bool RelayRooms::Listed(const Room& room) const { return room.record.is_visible && room.record.is_open && !Full(room); }

RoomListEntry RelayRooms::EntryOf(const Room& room) const {
  RoomListEntry e;
  e.name = room.record.name;
  e.max_players = room.record.max_players;
  // Capped to fit one byte: 300 actors show as 255, where a plain cast would give 44.
  e.player_count = static_cast<uint8_t>(std::min<size_t>(room.actors.size(), 255));
  e.open = room.record.is_open;
  // To the lobby, a full, closed or hidden room looks the same as one that is gone.
  e.removed = !Listed(room);
  e.order = static_cast<uint32_t>(room.seq);
  return e;
}

void RelayRooms::AnnounceToLobby(Room& room) {
  // Lobby members hear of a room while it is listed, and once more when it stops being listed.
  RoomListEntry now = EntryOf(room);
  // For a room of two, the second join sends one removal; further changes while it is full send
  // nothing, and a freed slot lists it again.
  if (now.removed && (!room.announced || room.announced->removed)) return;
  if (room.announced && *room.announced == now) return;
  // Recorded even when the lobby is empty, since anyone entering later gets the full list from
  // JoinLobby.
  room.announced = now;
  s2c::RoomList update{false, {now}};
  for (SessionId id : lobby_) Send(id, update);
}

// The limits are inclusive: a set exactly at a limit is accepted. The returned text is a literal,
// so callers can keep the pointer.
const char* RelayRooms::ActorPropertiesProblem(const Properties& properties, size_t others) const {
  if (properties.size() > settings_.max_properties_per_actor) return "too many player properties";
  const size_t bytes = PropertyBytes(properties);
  if (bytes > settings_.max_actor_property_bytes) return "player properties too large";
  if (others + bytes > settings_.max_room_property_bytes) return "room properties too large";
  return nullptr;
}

// Inactive actors still count, as their properties stay in the room. Actor ids start at 1, so the
// default of 0 excludes nobody.
size_t RelayRooms::RoomBytes(const Room& room, int32_t except_actor) const {
  size_t n = PropertyBytes(room.record.custom_properties);
  for (const auto& [id, actor] : room.actors) {
    if (id != except_actor) n += PropertyBytes(actor.properties);
  }
  return n;
}

// Lists the actors as they stand, inactive ones included, so the receiving actor must already be
// in the room when this is called.
s2c::JoinedRoom RelayRooms::Snapshot(const Room& room, int32_t local_actor, bool created) const {
  s2c::JoinedRoom j;
  j.created = created;
  j.local_actor_id = local_actor;
  j.room = room.record;
  for (const auto& [id, a] : room.actors) j.players.push_back({id, a.nickname, a.inactive, a.properties});
  return j;
}

}  // namespace relay_server
