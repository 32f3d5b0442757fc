// What the client does with each event of its link and each message of the relay: the state
// changes at once, the report is queued and delivered right after within the same Service().
#include <algorithm>

#include "platform/log/log.h"
#include "platform/relay/client.h"

namespace relay {

using namespace wire;

namespace {

RoomInfo ToInfo(const RoomListEntry& e) {
  return RoomInfo{e.name, e.max_players, e.player_count, e.open, e.removed, e.order};
}

// Whether the player is local is decided by actor id alone, so local_actor must be the id given
// for this room.
Player ToPlayer(const PlayerInfo& p, int32_t local_actor) {
  Player player;
  player.actor_id = p.actor_id;
  player.nickname = p.nickname;
  player.properties = p.properties;
  player.is_inactive = p.inactive;
  player.is_local = p.actor_id == local_actor;
  return player;
}

}  // namespace

void Client::Process(const LinkEvent& event) {
  switch (event.kind) {
    case LinkEvent::Kind::Connected:
      if (state_ != State::Connecting) return;
      state_ = State::Authenticating;
      // Signing in gets a full time-out of its own: with 10000 ms and a link that took 9000,
      // Welcome still has 10000 left.
      last_heard_ = Now();
      SendMessage(c2s::Hello{app_id_, local_.nickname});
      Report([](Callbacks& t) { t.OnConnected(); });
      return;
    case LinkEvent::Kind::Closed:
      if (state_ == State::Disconnected) return;
      LostConnection(event.was_connected ? DisconnectCause::ClientTimeout
                                         : DisconnectCause::ConnectFailed);
      return;
    case LinkEvent::Kind::Message: {
      std::string error;
      std::optional<ServerMessage> message = DecodeServerMessage(event.bytes, &error);
      // A malformed message does not count as heard, so a relay sending nothing readable still
      // runs into the time-out.
      if (!message) {
        slog::Warn("[relay] dropped a malformed message from the relay: " + error);
        return;
      }
      last_heard_ = Now();
      ++heard_;
      Handle(*message);
      return;
    }
  }
}

// Replaces the local picture with the relay's, then sends again what the player set during the
// join. Example: the join carried a key as 1 and it was set to 2 meanwhile; the relay's list
// brings back 1, set_meanwhile still has 2, and SetProperty sends it. The local copy shows 1 until
// PropertyChanged arrives.
void Client::EnterRoom(const s2c::JoinedRoom& j) {
  const Properties set_meanwhile = local_.properties;
  state_ = State::InRoom;
  in_lobby_ = false;
  room_list_.clear();
  room_ = Room{};
  static_cast<RoomRecord&>(room_) = j.room;
  local_.actor_id = j.local_actor_id;
  for (const PlayerInfo& p : j.players) {
    Player player = ToPlayer(p, j.local_actor_id);
    if (player.is_local) local_.properties = player.properties;
    room_.players[p.actor_id] = std::move(player);
  }
  // Properties set while the join was on its way follow it now.
  std::vector<std::string> keys = std::move(unsent_keys_);
  unsent_keys_.clear();
  for (const std::string& key : keys) {
    auto it = set_meanwhile.find(key);
    if (it != set_meanwhile.end()) SendMessage(c2s::SetProperty{key, it->second});
  }
}

// Messages that do not fit the state are dropped, such as room messages after LeaveRoom(). Reports
// capture copies because the decoded message is gone by the time Service() drains the queue.
void Client::Handle(const ServerMessage& message) {
  std::visit(
      [this](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, s2c::Welcome>) {
          if (state_ != State::Authenticating) return;
          state_ = State::Master;
          // Keep-alives well inside the relay's time-out.
          ping_interval_ms_ = std::clamp<int64_t>(m.timeout_ms / 4, 20, 2000);
          Report([](Callbacks& t) { t.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, s2c::Disconnect>) {
          LostConnection(m.cause);
        } else if constexpr (std::is_same_v<M, s2c::Pong>) {
        } else if constexpr (std::is_same_v<M, s2c::LobbyJoined>) {
          in_lobby_ = true;
          room_list_.clear();
          Report([](Callbacks& t) { t.OnJoinedLobby(); });
        } else if constexpr (std::is_same_v<M, s2c::LobbyLeft>) {
          in_lobby_ = false;
          room_list_.clear();
          Report([](Callbacks& t) { t.OnLeftLobby(); });
        } else if constexpr (std::is_same_v<M, s2c::RoomList>) {
          if (!in_lobby_) return;
          if (m.full) room_list_.clear();
          std::vector<RoomInfo> changes;
          for (const RoomListEntry& e : m.entries) {
            RoomInfo info = ToInfo(e);
            changes.push_back(info);
            auto same = std::find_if(room_list_.begin(), room_list_.end(),
                                     [&](const RoomInfo& r) { return r.name == info.name; });
            // Dropped and inserted again, so that a room whose order changed ends up in its new
            // place. A removed room stays out of the list but is still reported.
            if (same != room_list_.end()) room_list_.erase(same);
            if (info.removed_from_list) continue;
            // Goes before the first room of higher order: 4 into 1, 3, 5 gives 1, 3, 4, 5. With
            // none higher it goes to the end.
            auto at = std::find_if(room_list_.begin(), room_list_.end(),
                                   [&](const RoomInfo& r) { return r.order > info.order; });
            room_list_.insert(at, info);
          }
          std::sort(changes.begin(), changes.end(),
                    [](const RoomInfo& a, const RoomInfo& b) { return a.order < b.order; });
          Report([changes = std::move(changes)](Callbacks& t) { t.OnRoomListUpdate(changes); });
        } else if constexpr (std::is_same_v<M, s2c::CreateFailed>) {
          if (state_ != State::Joining) return;
          state_ = State::Master;
          // The values stay in local_.properties and go with the next create or join, so no
          // separate sending is needed.
          unsent_keys_.clear();
          Report([code = m.code, text = m.message](Callbacks& t) { t.OnCreateRoomFailed(code, text); });
        } else if constexpr (std::is_same_v<M, s2c::JoinFailed>) {
          if (state_ != State::Joining) return;
          state_ = State::Master;
          unsent_keys_.clear();
          Report([code = m.code, text = m.message](Callbacks& t) { t.OnJoinRoomFailed(code, text); });
        } else if constexpr (std::is_same_v<M, s2c::JoinedRoom>) {
          if (state_ != State::Joining) return;
          EnterRoom(m);
          if (m.created) Report([](Callbacks& t) { t.OnCreatedRoom(); });
          Report([](Callbacks& t) { t.OnJoinedRoom(); });
          // A late joiner follows the scene the master has already loaded.
          if (auto_sync_scene_ && !m.room.scene.empty() && !IsMasterClient()) {
            // Queued behind OnJoinedRoom, so targets hear of the room before the scene loads.
            Queue([this, scene = m.room.scene] {
              if (scene_loader_) scene_loader_(scene);
            });
          }
        } else if constexpr (std::is_same_v<M, s2c::LeftRoom>) {
          if (state_ != State::Leaving) return;
          state_ = State::Master;
          // The state is already Master, so a target can create or join another room from
          // OnLeftRoom.
          Report([](Callbacks& t) { t.OnLeftRoom(); });
          Report([](Callbacks& t) { t.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<M, s2c::PlayerEntered>) {
          if (!InRoom()) return;
          Player player = ToPlayer(m.player, local_.actor_id);
          room_.players[player.actor_id] = player;
          Report([player](Callbacks& t) { t.OnPlayerEnteredRoom(player); });
        } else if constexpr (std::is_same_v<M, s2c::PlayerLeft>) {
          if (!InRoom()) return;
          auto it = room_.players.find(m.actor_id);
          if (it == room_.players.end()) return;
          // The player leaves the map even when merely inactive; the report's copy tells the two
          // cases apart by is_inactive.
          Player player = std::move(it->second);
          player.is_inactive = m.inactive;
          room_.players.erase(it);
          Report([player](Callbacks& t) { t.OnPlayerLeftRoom(player); });
        } else if constexpr (std::is_same_v<M, s2c::PropertyChanged>) {
          if (!InRoom()) return;
          auto it = room_.players.find(m.actor_id);
          if (it == room_.players.end()) return;
          it->second.properties[m.key] = m.value;
          // local_ is separate from the player's entry in the room, so both must change or
          // LocalPlayer() would be stale.
          if (m.actor_id == local_.actor_id) local_.properties[m.key] = m.value;
          Report([player = it->second, changed = Properties{{m.key, m.value}}](Callbacks& t) {
            t.OnPlayerPropertiesUpdate(player, changed);
          });
        } else if constexpr (std::is_same_v<M, s2c::MasterSwitched>) {
          if (!InRoom()) return;
          room_.master_actor_id = m.actor_id;
          const Player* master = room_.Find(m.actor_id);
          // An id not found in the room gives a default Player, while master_actor_id is taken
          // over regardless.
          Player player = master ? *master : Player{};
          Report([player](Callbacks& t) { t.OnMasterClientSwitched(player); });
        } else if constexpr (std::is_same_v<M, s2c::RoomFlags>) {
          if (!InRoom()) return;
          room_.is_open = m.open;
          room_.is_visible = m.visible;
        } else if constexpr (std::is_same_v<M, s2c::Call>) {
          if (!InRoom()) return;
          RpcCall call{m.name, m.sender_actor_id, m.argument};
          // Calls of a name keep their order: behind held ones of the same name, they wait too.
          const bool waiting = std::any_of(held_.begin(), held_.end(),
                                           [&](const RpcCall& h) { return h.name == call.name; });
          // Example: call 1 is held and a report in this Service() registers the receiver. Call 2
          // from the same poll would overtake call 1 if run now, so both wait for the next
          // Service().
          if (waiting || !HasReceiver(call.name)) {
            Hold(std::move(call));
          } else {
            // InRoom() is asked again at delivery, since a report run in between may have left the
            // room.
            Queue([this, call = std::move(call)]() mutable {
              if (InRoom()) Dispatch(std::move(call));
            });
          }
        } else if constexpr (std::is_same_v<M, s2c::SceneChanged>) {
          if (!InRoom()) return;
          // Recorded even when automatic loading is off, so CurrentRoom() names the master's
          // scene.
          room_.scene = m.name;
          if (auto_sync_scene_) {
            Queue([this, scene = m.name] {
              if (scene_loader_) scene_loader_(scene);
            });
          }
        }
      },
      message);
}

}  // namespace relay
