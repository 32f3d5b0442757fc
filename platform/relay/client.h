#pragma once
// The relay client the game calls: connection with an application id, lobby and room list,
// rooms, player properties, the master client, remote calls to all players by name with one
// text argument, and scene synchronisation from the master.
//
// Threading and delivery: everything runs on the caller's thread. Reports (Callbacks) and
// incoming remote calls are delivered only from Service(), called once per frame; a Service()
// called from inside a report does nothing. The one exception is the sender's own receiver,
// which runs synchronously inside Rpc(). Reports of an earlier connection never reach a later
// one: each Connect() starts a new connection epoch and anything queued before it is dropped.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/relay/callbacks.h"
#include "platform/relay/transport.h"
#include "platform/relay/types.h"

namespace relay {

struct ClientOptions {
  std::function<int64_t()> now_ms;  // monotonic clock; steady clock when empty
  uint32_t timeout_ms = 10000;      // no word from the relay this long: ClientTimeout
  size_t max_held_calls = 4096;     // calls waiting for a receiver; the oldest is dropped beyond
};

using Receiver = std::function<void(const RpcCall&)>;

// Keeps a receiver registered; unregisters it when destroyed or reset.
class ReceiverToken {
 public:
  ReceiverToken() = default;
  ~ReceiverToken() { Reset(); }
  ReceiverToken(ReceiverToken&& other) noexcept;
  ReceiverToken& operator=(ReceiverToken&& other) noexcept;
  ReceiverToken(const ReceiverToken&) = delete;
  ReceiverToken& operator=(const ReceiverToken&) = delete;
  void Reset();

 private:
  friend class Client;
  struct Table;
  std::weak_ptr<Table> table_;
  std::string name_;
  uint64_t id_ = 0;
};

class Client {
 public:
  enum class State { Disconnected, Connecting, Authenticating, Master, Joining, InRoom, Leaving };

  explicit Client(std::unique_ptr<Transport> transport, ClientOptions options = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // ---- connection ----
  // Starts connecting; false (nothing happens) when already connected or connecting, or when
  // the application id or nickname is empty or too long.
  bool Connect(const std::string& app_id, const std::string& nickname);
  // Ends the connection; OnDisconnected(ClientRequest) follows from the next Service().
  void Disconnect();
  State GetState() const { return state_; }
  bool IsConnected() const;  // signed in to the relay
  bool InLobby() const { return in_lobby_; }
  bool InRoom() const { return state_ == State::InRoom; }
  bool IsMasterClient() const;
  // Messages heard from the relay on this connection so far: a count that grows while the
  // relay is alive (it answers a keep-alive at least every ping interval), so a caller can
  // tell a silent relay from a silent opponent.
  uint64_t MessagesHeard() const { return heard_; }

  // ---- local player ----
  const Player& LocalPlayer() const { return local_; }
  // The nickname used by the next Connect (Connect's own argument wins).
  void SetNickName(const std::string& nickname);
  const std::string& NickName() const { return local_.nickname; }
  // One key per update. In a room the change goes to every member, this client included,
  // and the local copy changes when the relay reports it; outside a room it is kept locally
  // and travels with the next create or join. False for an empty or oversized key or text.
  bool SetLocalProperty(const std::string& key, PropertyValue value);

  // ---- lobby ----
  bool JoinLobby();
  bool LeaveLobby();
  // The listed rooms in creation order, as last reported.
  const std::vector<RoomInfo>& RoomList() const { return room_list_; }

  // ---- rooms ----
  // False when the request cannot be sent (not signed in, already in or entering a room,
  // bad name). Otherwise OnCreatedRoom and OnJoinedRoom, or OnCreateRoomFailed, follow.
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name);
  // become_inactive keeps the slot for the room's player time-to-live.
  bool LeaveRoom(bool become_inactive = true);
  // The current room, nullptr outside one.
  const Room* CurrentRoom() const { return InRoom() ? &room_ : nullptr; }
  // Master client only.
  bool SetRoomOpen(bool open);
  bool SetRoomVisible(bool visible);

  // ---- remote calls ----
  // Calls the receiver of that name on every player of the room. This client's own receiver
  // runs before Rpc returns; the others receive the call reliably and in order, stamped with
  // this client's actor id. Outside a room nothing runs and false is returned.
  bool Rpc(const std::string& name, std::optional<std::string> argument,
           RpcTarget target = RpcTarget::All);
  // Registers the receiver for a call name (replacing an earlier one). Calls that arrived
  // while no receiver was registered are delivered, in order, from the next Service().
  [[nodiscard]] ReceiverToken RegisterReceiver(const std::string& name, Receiver receiver);
  size_t HeldCallCount() const { return held_.size(); }

  // ---- scene synchronisation ----
  void SetAutomaticallySyncScene(bool on) { auto_sync_scene_ = on; }
  bool AutomaticallySyncScene() const { return auto_sync_scene_; }
  // How a scene is loaded by name (the engine's scene switch).
  void SetSceneLoader(std::function<void(const std::string&)> loader) { scene_loader_ = std::move(loader); }
  // Master client: loads the scene here and makes the others load it. Outside a room it only
  // loads here. False on a client in a room that is not the master.
  bool LoadScene(const std::string& name);

  // ---- delivery ----
  void AddCallbackTarget(Callbacks* target);
  void RemoveCallbackTarget(Callbacks* target);
  // Polls the link, delivers reports and calls, sends keep-alives, detects time-outs.
  void Service();

 private:
  struct Pending {
    uint64_t epoch;
    std::function<void()> run;
  };

  void Process(const LinkEvent& event);
  void Handle(const wire::ServerMessage& message);
  void SendMessage(const wire::ClientMessage& message);
  void Queue(std::function<void()> run);
  void Report(std::function<void(Callbacks&)> f);  // queues f(target) for every target
  void Drain();
  void ReleaseHeldCalls();
  void Dispatch(RpcCall call);
  void Hold(RpcCall call);
  bool HasReceiver(const std::string& name) const;
  void LostConnection(DisconnectCause cause);
  void ClearSession();
  void EnterRoom(const wire::s2c::JoinedRoom& joined);
  int64_t Now() const;

  std::unique_ptr<Transport> transport_;
  ClientOptions options_;
  std::unique_ptr<Link> link_;
  State state_ = State::Disconnected;
  uint64_t epoch_ = 0;
  bool in_lobby_ = false;
  bool in_service_ = false;
  std::string app_id_;
  Player local_;
  std::vector<std::string> unsent_keys_;  // set while a join was on its way
  Room room_;
  std::vector<RoomInfo> room_list_;
  int64_t connect_started_ = 0;
  int64_t last_heard_ = 0;
  int64_t last_sent_ = 0;
  int64_t last_ping_ = 0;
  uint64_t heard_ = 0;
  int64_t ping_interval_ms_ = 1000;
  std::vector<Callbacks*> targets_;
  std::deque<Pending> pending_;
  std::deque<RpcCall> held_;
  std::shared_ptr<ReceiverToken::Table> receivers_;
  bool auto_sync_scene_ = false;
  std::function<void(const std::string&)> scene_loader_;
  std::vector<LinkEvent> events_;
};

const char* ToString(Client::State state);

}  // namespace relay
