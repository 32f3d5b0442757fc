/*
 * Takes a client from relay sign-in through the search for an opponent to the end of a match.
 * Public calls and relay callbacks write StateMatch, and a subscription made in Init passes its
 * changes to HandleState, which retries, starts, closes or decides the match. A Demon creates a
 * room and waits; the other side looks for one in the lobby list. Since players_ holds copies
 * taken on joining, live properties are looked up in the current room first. Init has to run
 * before Matching, as it sets up the client and the subscription.
 */
#include "client/net/relay/network_relay_manager.h"

#include <algorithm>

#include "client/framework/const_scene.h"
#include "client/framework/data_facade.h"
#include "client/framework/lobby_error_msg.h"
#include "client/data/debugb.h"
#include "client/framework/facade_manager.h"
#include "client/net/backend/network_be_manager.h"
#include "client/net/relay/local_ticks.h"
#include "client/net/relay/match_link.h"
#include "client/net/relay/network_manager.h"
#include "client/net/relay/network_relay_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/relay/enet_transport.h"
#include "platform/rx/watch.h"

namespace ext = NetworkRelayExtensions;

const char* ToString(StateMatchType state) {
  switch (state) {
    case StateMatchType::None: return "None";
    case StateMatchType::Connect: return "Connect";
    case StateMatchType::ReConnect: return "ReConnect";
    case StateMatchType::WaitMasterServer: return "WaitMasterServer";
    case StateMatchType::Wait: return "Wait";
    case StateMatchType::WaitPlayer: return "WaitPlayer";
    case StateMatchType::JoinedRoom: return "JoinedRoom";
    case StateMatchType::JoinedLobby: return "JoinedLobby";
    case StateMatchType::ConnectRoom: return "ConnectRoom";
    case StateMatchType::SuccessMatching: return "SuccessMatching";
    case StateMatchType::LoadScene: return "LoadScene";
    case StateMatchType::StartGame: return "StartGame";
    case StateMatchType::PlayGame: return "PlayGame";
    case StateMatchType::EndGame: return "EndGame";
    case StateMatchType::LoadFail: return "LoadFail";
    case StateMatchType::GameOut: return "GameOut";
    case StateMatchType::Disconnected: return "Disconnected";
  }
  // Reached by a value outside the listed states, since the switch has no default.
  return "unset";
}

// Empty when there is no backend manager or no row for the character. TryMatching then leaves the
// rating property as it was instead of publishing a made-up score.
std::optional<int32_t> NetworkRelayManager::BackendRatingScore(int64_t characterId) {
  NetworkBEManager* be = FacadeManager::NetBE.Get();
  if (!be) return std::nullopt;
  const auto row = be->GetCharacterDB(characterId, {NetworkBEManager::ColumnCharacterId, NetworkBEManager::ColumnScore});
  if (!row) return std::nullopt;
  return row->Score;
}

// Creates no manager itself: it stores the factories through which the facade attaches them, and
// the score reader that TryMatching calls.
void NetworkRelayManager::Register() {
  ratingScoreReader = &NetworkRelayManager::BackendRatingScore;
  FacadeManager::makeNet = [](engine::GameObject* parent) -> LegacyNetBase* {
    return FacadeManager::AttachToObject<NetworkManager>(parent);
  };
  FacadeManager::makeNetRelay = [](engine::GameObject* parent) -> RelayManagerBase* {
    return FacadeManager::AttachToObject<NetworkRelayManager>(parent);
  };
}

NetworkRelayManager* NetworkRelayManager::Instance() {
  // Null when another relay manager (a test's stand-in) is installed.
  return dynamic_cast<NetworkRelayManager*>(FacadeManager::NetRelay.Get());
}

NetworkRelayManager::NetworkRelayManager() = default;

NetworkRelayManager::~NetworkRelayManager() {
  // Taken off the callback list first, so the client's own teardown cannot report into a manager
  // that is being destroyed.
  if (client_) client_->RemoveCallbackTarget(this);
}

void NetworkRelayManager::OnDestroy() {
  // Dropping the frame hook first ends the servicing, and the hook's lambda captures a plain this,
  // so it must not outlast the object.
  pump_.Reset();
  stateWatch_.Dispose();
  DisposePing();
}

void NetworkRelayManager::UseClient(std::unique_ptr<relay::Client> client) {
  // Detach from the old client while it still exists; the assignment below replaces it.
  if (client_) client_->RemoveCallbackTarget(this);
  client_ = std::move(client);
  if (!client_) return;
  client_->AddCallbackTarget(this);
  // The follower's synced load is the common scene switch too (sounds and asset cache cleared).
  client_->SetSceneLoader([](const std::string& scene) { Const::LoadScene(scene); });
  // The view gets a plain pointer while client_ keeps ownership, so it has to be set again for
  // each new client.
  defaultView_.SetClient(client_.get());
}

RelayIdentity NetworkRelayManager::Identity() const {
  // An installed identity source replaces the account data entirely.
  if (identity) return identity();
  RelayIdentity id;
  AccountData& account = DataFacade::Account();
  id.nickname = account.loginData().NickName;
  id.character = account.character;
  id.races = account.character.races;
  // Without a stored row for the chosen character, the level keeps RelayIdentity's initial value.
  if (const auto* db = account.GetMyCharacterDB(account.character.num)) id.level = db->Level.Level;
  return id;
}

void NetworkRelayManager::Awake() {
  pump_ = engine::FrameHook(engine::Phase::Network, [this] {
    // While the component is inactive or disabled the client is not serviced, so reports that
    // arrive through Service wait until it is active again.
    if (client_ && IsActiveAndEnabled()) client_->Service();
  });
}

// ---- connection and matchmaking ----

void NetworkRelayManager::Init() {
  // May run again: an existing client is kept, while state, error text, flags and the retry count
  // start afresh.
  ++initCount;
  if (!client_) {
    // A factory takes precedence over the endpoint. With neither a factory nor a nonzero port
    // there is no client, and Login then refuses.
    if (clientFactory) UseClient(clientFactory());
    else if (endpoint.port != 0) UseClient(std::make_unique<relay::Client>(relay::MakeEnetTransport(endpoint.host, endpoint.port)));
  }
  if (client_) client_->SetAutomaticallySyncScene(true);
  StateMatch.SetValue(StateMatchType::None);
  ErrorMsg.SetValue("");
  IsTraining = IsGameEnd = IsSolo = IsAIAutoMatch = IsMatching = false;
  reconnects_ = 0;
  // A second subscription would run HandleState twice per change, for instance sending StartInGame
  // twice from the master.
  if (isSubscribeStart) return;
  isSubscribeStart = true;
  engine::Weak<NetworkRelayManager> self(this);
  stateWatch_ = rx::Watch(this, [self] { return self ? self->StateMatch.Value() : StateMatchType::None; })
                    .Subscribe([self](const StateMatchType& s) {
                      if (self) self->HandleState(s);
                    });
}

void NetworkRelayManager::Matching(const std::string& nickname, RacesType side, int64_t characterId,
                                   std::function<void(const std::string&)> onError) {
  // A search starts from None alone, so a second request during a running search leaves that
  // search's side, character and error handler untouched.
  if (State() != StateMatchType::None) {
    Debugb::Log("[net] matching refused in state ", ToString(State()));
    return;
  }
  // The search data is stored only after sign-in was accepted; OnConnectedToMaster uses it later,
  // and the ReConnect state uses it to repeat the search.
  if (Login(nickname, nullptr)) {
    MatchingType = side;
    MatchingId = characterId;
    OnErrorMsg = std::move(onError);
    searchNickname_ = nickname;
  } else {
    Debugb::LogWarning("[net] relay sign-in refused");
    // Leaves the state at Disconnected, so Matching refuses until the state is None again, as
    // after Reset.
    LogOut();
  }
}

bool NetworkRelayManager::Login(const std::string& nickname, std::function<void(bool)> done) {
  // Depends on the numbering of StateMatchType: a state with a value above 0 counts as busy.
  const auto s = static_cast<int32_t>(State());
  if (nickname.empty() || s > 0 || !client_) return false;
  client_->SetNickName(nickname);
  if (!client_->Connect(endpoint.app_id, nickname)) return false;
  StateMatch.SetValue(StateMatchType::Connect);
  // Kept for OnConnectedToMaster, which calls it in solo mode. When this method returns false, the
  // callback is neither stored nor called.
  IsLogin = std::move(done);
  return true;
}

std::string NetworkRelayManager::NickName() const { return client_ ? client_->NickName() : std::string(); }
void NetworkRelayManager::SetNickName(const std::string& nickname) {
  if (client_) client_->SetNickName(nickname);
}

// Needs a client. Side, character and rating are set before a room is created or sought, so they
// are in place when the opponent is matched.
void NetworkRelayManager::TryMatching(RacesType side, int64_t characterId,
                                      std::function<void(const std::string&)> onError) {
  OnErrorMsg = std::move(onError);
  ext::SetRaces(*client_, side);
  ext::SetCharacterID(*client_, characterId);
  if (ratingScoreReader)
    if (auto score = ratingScoreReader(characterId)) ext::SetRatingScore(*client_, *score);
  // The two sides never wait for each other in the same role: the Demon hosts, while the other
  // side enters the lobby and goes on in OnRoomListUpdate.
  if (side == RacesType::Demon) {
    relay::RoomOptions options;
    options.max_players = kRoomPlayers;
    options.player_ttl_ms = kPlayerTtlMs;
    // The tick keeps names apart when the same player searches again: nickname abc at tick 500
    // gives room_abc_500, and a retry at tick 900 gives room_abc_900.
    const std::string name = "room_" + client_->NickName() + "_" + std::to_string(LocalNowTicks());
    if (!client_->CreateRoom(name, options)) StateMatch.SetValue(StateMatchType::ReConnect);
  } else if (!client_->InLobby()) {
    client_->JoinLobby();
  }
}

void NetworkRelayManager::ReadyPlayer(bool ready) {
  if (!client_) return;
  ext::SetData(*client_, PLAYER_READY, ready);
  // The score returns to 0 whatever the value of ready.
  ext::SetScore(*client_, 0);
}

// The result is borrowed from the current room and is null outside a room or for an unknown actor.
// Look it up again instead of keeping it.
const relay::Player* NetworkRelayManager::CurrentPlayer(int32_t actorId) const {
  const relay::Room* room = client_ ? client_->CurrentRoom() : nullptr;
  return room ? room->Find(actorId) : nullptr;
}

bool NetworkRelayManager::CheckPlayersReady() {
  // One known player is not enough for a networked match; solo passes even with an empty list,
  // because the loop then has nobody to refuse.
  if (players_.size() <= 1 && !IsSolo) return false;
  for (const relay::Player& known : players_) {
    const relay::Player* p = CurrentPlayer(known.actor_id);
    // Prefers the live properties. The copy in players_ dates from joining, when the player may
    // not have been ready yet.
    if (!ext::GetReady(p ? *p : known)) return false;
  }
  // The ratings are stored before the state changes, so whoever reacts to SuccessMatching finds
  // them filled in.
  SetRatingScore();
  StateMatch.SetValue(StateMatchType::SuccessMatching);
  return true;
}

void NetworkRelayManager::SetRatingScore() {
  if (!client_) return;
  MatchingData& matching = DataFacade::Matching();
  const relay::Player& local = client_->LocalPlayer();
  matching.myRatingScore = ext::GetRatingScore(local);
  for (const relay::Player& known : players_) {
    const relay::Player* p = CurrentPlayer(known.actor_id);
    const relay::Player& player = p ? *p : known;
    if (ext::GetCharacterID(player) == ext::GetCharacterID(local)) matching.myRatingScore = ext::GetRatingScore(player);
    else matching.otherRatingScore = ext::GetRatingScore(player);
  }
}

void NetworkRelayManager::LoadGame(const std::string& sceneName) {
  // The master alone starts the load; the other client follows through the automatic scene sync
  // switched on in Init.
  if (!client_ || !client_->IsMasterClient()) return;
  const relay::Room* room = client_->CurrentRoom();
  if (!room || room->players.size() < static_cast<size_t>(kRoomPlayers)) {
    Debugb::LogWarning("[net] the match needs two players in the room; not loaded");
    return;
  }
  // Closed and hidden before the scene switch, so that no other search picks this room while the
  // match loads.
  client_->SetRoomOpen(false);
  client_->SetRoomVisible(false);
  // The scene loader is the common scene switch, which clears the sounds and the asset cache.
  client_->LoadScene(sceneName);
}

void NetworkRelayManager::GameOut(GameOutCause cause) {
  // The cause goes first, because HandleState reads it when it handles GameOut.
  gameOutCause_ = cause;
  StateMatch.SetValue(StateMatchType::GameOut);
}

void NetworkRelayManager::LogOut() {
  // Set before the client disconnects: OnDisconnected looks at the state it finds, and a match
  // state there would be reported to the match as a lost connection.
  StateMatch.SetValue(StateMatchType::Disconnected);
  if (client_) client_->Disconnect();
}

void NetworkRelayManager::Reset() {
  LogOut();
  // LogOut ends in Disconnected; None is what allows the next Matching.
  StateMatch.SetValue(StateMatchType::None);
  ErrorMsg.SetValue("");
  players_.clear();
  DisposePing();
}

void NetworkRelayManager::Disconnect() {
  // Leaves the room while still connected, since Reset drops the connection.
  if (client_ && client_->InRoom()) client_->LeaveRoom(true);
  Reset();
}

void NetworkRelayManager::CancelMatching() {
  // Lobby and room are left before LogOut, while the relay can still be told. Reset then brings
  // the state to None for a new search.
  if (client_ && client_->InLobby()) client_->LeaveLobby();
  if (client_ && client_->InRoom()) client_->LeaveRoom(true);
  LogOut();
  Reset();
}

void NetworkRelayManager::AddPlayer(const relay::Player& player) {
  auto same = [&](const relay::Player& p) { return p.actor_id == player.actor_id; };
  // The first copy of an actor stays. If actor 2 is reported both on joining and on entering, it
  // counts once, which matters because CheckPlayersReady goes by the size of the list.
  if (std::none_of(players_.begin(), players_.end(), same)) players_.push_back(player);
}

RacesType NetworkRelayManager::RacesOf(int32_t actorId) const {
  // Sources in order: the local side, the live room, the remembered copy, then None. Actor id 0 is
  // never taken as the local player, even if the local id is 0 too.
  if (client_ && actorId == client_->LocalPlayer().actor_id && actorId != 0) return LocalRaces();
  if (const relay::Player* p = CurrentPlayer(actorId)) return ext::GetInfluence(*p);
  for (const relay::Player& known : players_)
    if (known.actor_id == actorId) return ext::GetInfluence(known);
  return RacesType::None;
}

// ---- relay reports ----

void NetworkRelayManager::OnConnected() {
  // A report that comes in any other state is ignored, so it cannot set a search back.
  if (State() == StateMatchType::Connect) StateMatch.SetValue(StateMatchType::WaitMasterServer);
}

void NetworkRelayManager::OnConnectedToMaster() {
  StateMatch.SetValue(StateMatchType::Wait);
  // Solo has no opponent to look for: the state stays at Wait and the sign-in callback takes over.
  if (IsSolo) {
    if (IsLogin) IsLogin(true);
    return;
  }
  // The handler is passed by value, so storing the copy back into OnErrorMsg keeps it intact.
  TryMatching(MatchingType, MatchingId, OnErrorMsg);
}

void NetworkRelayManager::OnDisconnected(relay::DisconnectCause cause) {
  // Read before None overwrites it, as the check below needs the state in which the connection
  // broke.
  const StateMatchType was = State();
  Debugb::Log("[net] relay disconnected: ", relay::ToString(cause));
  StateMatch.SetValue(StateMatchType::None);
  // A match in progress cannot end by the watchdog here: this client sends no more pings.
  const bool inMatch = was == StateMatchType::LoadScene || was == StateMatchType::StartGame ||
                       was == StateMatchType::PlayGame;
  if (inMatch && !IsGameEnd && link_) link_->ConnectionLost("MSG_NETWORK_DISCONNECT");
}

void NetworkRelayManager::OnJoinedLobby() { StateMatch.SetValue(StateMatchType::JoinedLobby); }
void NetworkRelayManager::OnLeftLobby() { Debugb::Log("[net] left the lobby"); }

void NetworkRelayManager::OnRoomListUpdate(const std::vector<relay::RoomInfo>&) {
  // The list counts only in JoinedLobby. Once a join has set ConnectRoom, later lists cannot start
  // a second one.
  if (State() != StateMatchType::JoinedLobby || !client_) return;
  // The first room, in list order, that is open and has a free place.
  for (const relay::RoomInfo& room : client_->RoomList()) {
    // A room with 1 of 2 places taken passes; one with 2 of 2, a closed one or one already removed
    // from the list is skipped.
    if (room.max_players <= 1 || !room.is_open || room.removed_from_list || room.player_count >= room.max_players) continue;
    if (client_->InLobby()) client_->LeaveLobby();
    if (client_->JoinRoom(room.name)) StateMatch.SetValue(StateMatchType::ConnectRoom);
    return;
  }
}

void NetworkRelayManager::OnCreatedRoom() { Debugb::Log("[net] room created"); }

void NetworkRelayManager::OnCreateRoomFailed(relay::ErrorCode, const std::string& message) {
  // The search's owner hears of each failure, even though ReConnect may then try again.
  if (OnErrorMsg) OnErrorMsg(message);
  StateMatch.SetValue(StateMatchType::ReConnect);
}

void NetworkRelayManager::OnJoinedRoom() {
  // Players who were in the room before this client are recorded here; later arrivals come through
  // OnPlayerEnteredRoom.
  if (const relay::Room* room = client_->CurrentRoom())
    for (const auto& [actor, player] : room->players) AddPlayer(player);
  ReadyPlayer(true);
  StateMatch.SetValue(StateMatchType::JoinedRoom);
}

void NetworkRelayManager::OnJoinRoomFailed(relay::ErrorCode, const std::string& message) {
  Debugb::Log("[net] joining the room failed: ", message);
  StateMatch.SetValue(StateMatchType::WaitPlayer);
  // Back to the lobby for the next list, instead of waiting for a search that cannot start.
  if (client_ && MatchingType == RacesType::Runner) client_->JoinLobby();
}

void NetworkRelayManager::OnPlayerEnteredRoom(const relay::Player& player) { AddPlayer(player); }

void NetworkRelayManager::OnPlayerPropertiesUpdate(const relay::Player&, const relay::Properties&) {
  // While loading, both players must be present and at End: with one at End and the other at Init
  // nothing happens, and the second player's update starts the game. Each client decides this for
  // itself, but HandleState sends the start call from the master only.
  if (State() == StateMatchType::LoadScene) {
    const relay::Room* room = client_->CurrentRoom();
    if (!room || room->players.size() < static_cast<size_t>(kRoomPlayers)) return;
    for (const auto& [actor, player] : room->players)
      if (ext::GetIngameLoad(player) != PlayerLoadType::End) return;
    StateMatch.SetValue(StateMatchType::StartGame);
    return;
  }
  // Readiness matters only while the room is being formed.
  if (State() == StateMatchType::JoinedRoom) CheckPlayersReady();
}

void NetworkRelayManager::OnPlayerLeftRoom(const relay::Player& player) {
  auto it = std::find_if(players_.begin(), players_.end(),
                         [&](const relay::Player& p) { return p.actor_id == player.actor_id; });
  // An actor that is not on the list, or was already removed, changes no state.
  if (it == players_.end()) return;
  players_.erase(it);
  switch (State()) {
    // Leaving during loading cancels the match without a winner; leaving during PlayGame goes
    // through GameOut, which can make this client the winner.
    case StateMatchType::LoadScene:
    case StateMatchType::StartGame: StateMatch.SetValue(StateMatchType::LoadFail); return;
    case StateMatchType::PlayGame: GameOut(GameOutCause::OpponentLeft); return;
    default: break;
  }
  // Either source is enough to count as the Demon: the local side or the side published in the
  // player's properties.
  if (LocalRaces() == RacesType::Demon || ext::GetInfluence(client_->LocalPlayer()) == RacesType::Demon) {
    // The Demon keeps its room and waits for another Runner.
    if (State() == StateMatchType::SuccessMatching) StateMatch.SetValue(StateMatchType::JoinedRoom);
    return;
  }
  // Nobody comes back to a room its other player left: keep no slot there, so it closes
  // instead of being listed to the next search (this client's own included).
  client_->LeaveRoom(false);
  StateMatch.SetValue(StateMatchType::WaitPlayer);
}

void NetworkRelayManager::OnMasterClientSwitched(const relay::Player& newMaster) {
  // Nothing to update here: Defaults, LoadGame and HandleState ask for the master role when they
  // need it.
  Debugb::Log("[net] master client is now actor ", newMaster.actor_id);
}

// ---- state handler ----

void NetworkRelayManager::HandleState(StateMatchType state) {
  switch (state) {
    case StateMatchType::ReConnect: {
      // With a limit of 3, three failures each start a new search and the fourth only logs,
      // leaving the state at ReConnect. Init sets the count back to 0.
      if (reconnects_ >= kMaxReconnects) {
        Debugb::LogWarning("[net] room creation failed ", reconnects_, " times; waiting for the overlay");
        return;
      }
      ++reconnects_;
      const std::string nick = searchNickname_.empty() ? NickName() : searchNickname_;
      LogOut();
      // LogOut has just set Disconnected, and Matching accepts None only.
      StateMatch.SetValue(StateMatchType::None);
      Matching(nick, MatchingType, MatchingId, OnErrorMsg);
      return;
    }
    case StateMatchType::StartGame:
      if (IsMasterClient()) {
        // The master's tick is the match clock's start on both clients, however late the call
        // reaches the other one.
        StartInGamePacket p;
        static_cast<RelayPacket&>(p) = Defaults();
        Send("StartInGame", NetworkRelayUtil::ToJSon(p));
      }
      return;
    // Leaves the room, signs out and ends in None, so the next search can begin.
    case StateMatchType::EndGame: Disconnect(); return;
    case StateMatchType::LoadFail:
      LobbyErrorMsg::ERROR_MSG = "MSG_NETWORK_GAME_CANCLE";
      // Sent to all in the room, so both clients close the match by the same call.
      Send("CloseInGame", std::nullopt);
      return;
    case StateMatchType::GameOut:
      // Tested before the cause, so a solo or training match closes without a winner however it
      // ended. In a networked match the Error cause sends nothing and declares no win.
      if (IsSolo || IsTraining) {
        Send("CloseInGame", std::nullopt);
      } else if (gameOutCause_ == GameOutCause::Leave) {
        // The opponent's receiver makes it the winner; the own echo records the loss.
        Send("NetVictoryInGame", std::nullopt);
      } else if (gameOutCause_ != GameOutCause::Error && link_) {
        // The opponent is gone or silent: the win is decided here and told to nobody.
        link_->DeclareLocalWin();
      }
      return;
    default: return;
  }
}

bool NetworkRelayManager::IsOwnCall(const relay::RpcCall& call) const {
  // Sender 0 is ruled out explicitly; otherwise it would pass as this client's own call whenever
  // the local id is 0 as well.
  return client_ && call.sender_actor_id != 0 && call.sender_actor_id == client_->LocalPlayer().actor_id;
}
