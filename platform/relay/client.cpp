/*
 * Carries one connection to the relay through a chain of states: a request such as CreateRoom
 * checks state_, sends a message and moves to a waiting state, and the relay's answer, handled
 * inside Service(), completes the move. State changes take effect at once, while reports go into
 * pending_ stamped with epoch_ and are run by Drain(). Remote calls are matched by name in
 * receivers_; a call without a receiver waits in held_ for a later Service(). Service() must be
 * called regularly, since answers, time-outs and keep-alives are handled nowhere else.
 */
#include "platform/relay/client.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/log/log.h"

namespace relay {

using namespace wire;

// The client owns this table and tokens hold weak pointers to it, so a token that outlives the
// client finds no table and does nothing.
struct ReceiverToken::Table {
  struct Entry {
    uint64_t id;
    Receiver receiver;
  };
  std::map<std::string, Entry> entries;
  uint64_t next_id = 1;
};

ReceiverToken::ReceiverToken(ReceiverToken&& other) noexcept
    : table_(std::move(other.table_)), name_(std::move(other.name_)), id_(other.id_) {
  other.id_ = 0;
}

ReceiverToken& ReceiverToken::operator=(ReceiverToken&& other) noexcept {
  if (this != &other) {
    Reset();
    table_ = std::move(other.table_);
    name_ = std::move(other.name_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void ReceiverToken::Reset() {
  if (auto table = table_.lock()) {
    auto it = table->entries.find(name_);
    // The id check protects a replacement: if id 1 registered a name and id 2 took it over,
    // resetting the token of id 1 finds 2 and leaves the entry alone.
    if (it != table->entries.end() && it->second.id == id_) table->entries.erase(it);
  }
  table_.reset();
  id_ = 0;
}

Callbacks::~Callbacks() {
  if (client_) client_->RemoveCallbackTarget(this);
}

const char* ToString(Client::State state) {
  switch (state) {
    case Client::State::Disconnected: return "disconnected";
    case Client::State::Connecting: return "connecting";
    case Client::State::Authenticating: return "authenticating";
    case Client::State::Master: return "master";
    case Client::State::Joining: return "joining";
    case Client::State::InRoom: return "in room";
    case Client::State::Leaving: return "leaving";
  }
  return "?";
}

Client::Client(std::unique_ptr<Transport> transport, ClientOptions options)
    : transport_(std::move(transport)),
      options_(std::move(options)),
      receivers_(std::make_shared<ReceiverToken::Table>()) {
  local_.is_local = true;
}

Client::~Client() {
  link_.reset();
  // Without this a target destroyed after the client would call into freed memory from its
  // destructor.
  for (Callbacks* t : targets_) t->client_ = nullptr;
}

int64_t Client::Now() const {
  if (options_.now_ms) return options_.now_ms();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- connection ----

bool Client::Connect(const std::string& app_id, const std::string& nickname) {
  if (state_ != State::Disconnected) return false;
  if (app_id.empty() || app_id.size() > kMaxAppIdBytes) return false;
  if (nickname.empty() || nickname.size() > kMaxNicknameBytes) return false;
  ++epoch_;  // whatever is still queued belongs to the previous connection
  // This also drops an OnDisconnected not yet delivered: Disconnect() followed by Connect() before
  // the next Service() produces no such report.
  pending_.clear();
  link_ = transport_->Open();
  if (!link_) {
    slog::Warn("[relay] no link could be opened");
    return false;
  }
  app_id_ = app_id;
  local_.nickname = nickname;
  state_ = State::Connecting;
  connect_started_ = last_heard_ = last_sent_ = last_ping_ = Now();
  heard_ = 0;
  return true;
}

void Client::Disconnect() {
  if (state_ == State::Disconnected) return;
  LostConnection(DisconnectCause::ClientRequest);
}

// Common end of a connection, whether asked for, announced by the relay, closed or timed out. The
// epoch stays the same, so reports queued earlier still come out ahead of OnDisconnected.
void Client::LostConnection(DisconnectCause cause) {
  slog::Info(std::string("[relay] disconnected: ") + ToString(cause));
  link_.reset();
  state_ = State::Disconnected;
  ClearSession();
  Report([cause](Callbacks& t) { t.OnDisconnected(cause); });
}

void Client::ClearSession() {
  in_lobby_ = false;
  room_ = Room{};
  room_list_.clear();
  held_.clear();
  unsent_keys_.clear();
  local_.actor_id = 0;
  local_.is_inactive = false;
}

bool Client::IsConnected() const {
  return state_ != State::Disconnected && state_ != State::Connecting &&
         state_ != State::Authenticating;
}

bool Client::IsMasterClient() const {
  return InRoom() && room_.master_actor_id == local_.actor_id && local_.actor_id != 0;
}

void Client::SetNickName(const std::string& nickname) {
  if (state_ == State::Disconnected) local_.nickname = nickname;
}

bool Client::SetLocalProperty(const std::string& key, PropertyValue value) {
  if (key.empty() || key.size() > kMaxKeyBytes) return false;
  if (auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxTextValueBytes) {
    return false;
  }
  if (state_ == State::InRoom) {
    SendMessage(c2s::SetProperty{key, std::move(value)});
    return true;
  }
  // The limit concerns new keys; at the limit an existing key can still be overwritten.
  if (!local_.properties.count(key) && local_.properties.size() >= kMaxPropertiesPerSet) return false;
  // The join already sent carries the older properties, so EnterRoom() sends this key again
  // afterwards.
  if (state_ == State::Joining) unsent_keys_.push_back(key);
  local_.properties[key] = std::move(value);
  return true;
}

// ---- lobby and rooms ----

bool Client::JoinLobby() {
  if (state_ != State::Master || in_lobby_) return false;
  SendMessage(c2s::JoinLobby{});
  return true;
}

bool Client::LeaveLobby() {
  if (!in_lobby_) return false;
  SendMessage(c2s::LeaveLobby{});
  return true;
}

bool Client::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (state_ != State::Master || name.empty() || name.size() > kMaxRoomNameBytes) return false;
  if (options.custom_properties.size() > kMaxPropertiesPerSet) return false;
  SendMessage(c2s::CreateRoom{name, options.max_players, options.player_ttl_ms, options.is_open,
                              options.is_visible, options.custom_properties, local_.properties});
  // Blocks a second create or join until JoinedRoom, CreateFailed or JoinFailed arrives or the
  // connection ends.
  state_ = State::Joining;
  return true;
}

bool Client::JoinRoom(const std::string& name) {
  if (state_ != State::Master || name.empty() || name.size() > kMaxRoomNameBytes) return false;
  SendMessage(c2s::JoinRoom{name, local_.properties});
  state_ = State::Joining;
  return true;
}

bool Client::LeaveRoom(bool become_inactive) {
  if (state_ != State::InRoom) return false;
  SendMessage(c2s::LeaveRoom{become_inactive});
  // The room is gone for the game at once; late messages of it are ignored.
  state_ = State::Leaving;
  room_ = Room{};
  // Calls held for the old room must not reach receivers in the next one.
  held_.clear();
  local_.actor_id = 0;
  return true;
}

// Only the master changes the flags, so its own copy is the truth at once; a close and a
// hide in one frame must not undo each other.
bool Client::SetRoomOpen(bool open) {
  if (!IsMasterClient()) return false;
  room_.is_open = open;
  // Both flags travel together: closing and then hiding an open, visible room sends (false, true)
  // and then (false, false).
  SendMessage(c2s::SetRoomFlags{room_.is_open, room_.is_visible});
  return true;
}

bool Client::SetRoomVisible(bool visible) {
  if (!IsMasterClient()) return false;
  room_.is_visible = visible;
  SendMessage(c2s::SetRoomFlags{room_.is_open, room_.is_visible});
  return true;
}

// ---- remote calls ----

bool Client::Rpc(const std::string& name, std::optional<std::string> argument, RpcTarget) {
  if (!InRoom() || name.empty() || name.size() > kMaxCallNameBytes) return false;
  if (argument && argument->size() > kMaxCallArgumentBytes) return false;
  // Out to the others first, so calls sent from inside this receiver follow this one.
  SendMessage(c2s::Call{name, argument});
  RpcCall call{name, local_.actor_id, std::move(argument)};
  if (HasReceiver(call.name)) Dispatch(std::move(call));
  else Hold(std::move(call));
  return true;
}

// The caller must keep the token, since destroying it unregisters the receiver. Held calls are not
// run here but by ReleaseHeldCalls() in a later Service().
ReceiverToken Client::RegisterReceiver(const std::string& name, Receiver receiver) {
  ReceiverToken token;
  token.table_ = receivers_;
  token.name_ = name;
  token.id_ = receivers_->next_id++;
  receivers_->entries[name] = ReceiverToken::Table::Entry{token.id_, std::move(receiver)};
  return token;
}

bool Client::HasReceiver(const std::string& name) const { return receivers_->entries.count(name) > 0; }

// Looks the receiver up again because it may have gone between queueing and delivery; the call is
// then held rather than lost.
void Client::Dispatch(RpcCall call) {
  auto it = receivers_->entries.find(call.name);
  if (it == receivers_->entries.end()) {
    Hold(std::move(call));
    return;
  }
  Receiver receiver = it->second.receiver;  // the receiver may unregister itself
  receiver(call);
}

void Client::Hold(RpcCall call) {
  if (held_.size() >= options_.max_held_calls) {
    slog::Warn("[relay] too many calls without a receiver; dropped one for " +
               LogSafe(held_.front().name));
    held_.pop_front();
  }
  held_.push_back(std::move(call));
}

// Works in two passes: ready calls are first moved out in arrival order, then run. A receiver may
// call Rpc() or LeaveRoom(), which can change held_ and would break an iteration over it.
void Client::ReleaseHeldCalls() {
  if (held_.empty()) return;
  std::vector<RpcCall> ready;
  for (auto it = held_.begin(); it != held_.end();) {
    if (HasReceiver(it->name)) {
      ready.push_back(std::move(*it));
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
  const uint64_t epoch = epoch_;
  for (RpcCall& call : ready) {
    if (epoch != epoch_ || !InRoom()) break;  // the room was left by an earlier receiver
    Dispatch(std::move(call));
  }
}

// ---- scene synchronisation ----

bool Client::LoadScene(const std::string& name) {
  if (name.empty() || name.size() > kMaxSceneNameBytes) return false;
  if (InRoom()) {
    if (!IsMasterClient()) return false;
    SendMessage(c2s::LoadScene{name});
    room_.scene = name;
  }
  // The loader runs before this returns. Without one the result is still true: it says the request
  // was accepted, not that a scene was loaded.
  if (scene_loader_) scene_loader_(name);
  else slog::Warn("[relay] no scene loader set; scene " + LogSafe(name) + " not loaded");
  return true;
}

// ---- delivery ----

void Client::AddCallbackTarget(Callbacks* target) {
  if (!target || std::find(targets_.begin(), targets_.end(), target) != targets_.end()) return;
  // client_ can name one client, and the target's destructor unregisters from that one, so a
  // target moves over rather than being in two lists.
  if (target->client_ && target->client_ != this) target->client_->RemoveCallbackTarget(target);
  target->client_ = this;
  targets_.push_back(target);
}

void Client::RemoveCallbackTarget(Callbacks* target) {
  auto it = std::find(targets_.begin(), targets_.end(), target);
  if (it == targets_.end()) return;
  targets_.erase(it);
  target->client_ = nullptr;
}

void Client::Queue(std::function<void()> run) { pending_.push_back({epoch_, std::move(run)}); }

// Targets are read when the report runs, not when it is queued: one added in between hears it, one
// added during the run does not.
void Client::Report(std::function<void(Callbacks&)> f) {
  Queue([this, f = std::move(f)] {
    // A target may remove itself or others while the report runs.
    std::vector<Callbacks*> snapshot = targets_;
    for (Callbacks* t : snapshot) {
      if (std::find(targets_.begin(), targets_.end(), t) != targets_.end()) f(*t);
    }
  });
}

void Client::Drain() {
  while (!pending_.empty()) {
    // Taken out before it runs, because the report may queue more or call Connect(), which clears
    // pending_. What it queues runs in this same loop.
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    if (next.epoch == epoch_) next.run();
  }
}

void Client::Service() {
  if (in_service_) {
    slog::Warn("[relay] Service called from inside a report; ignored");
    return;
  }
  in_service_ = true;
  Drain();  // reports queued by calls made since the last frame
  ReleaseHeldCalls();
  if (link_) {
    events_.clear();
    link_->Poll(events_);
    const uint64_t epoch = epoch_;
    std::vector<LinkEvent> events = std::move(events_);
    for (const LinkEvent& event : events) {
      if (epoch != epoch_ || !link_) break;  // a report reconnected or disconnected
      Process(event);
      Drain();
    }
  }
  const int64_t now = Now();
  if (link_ && state_ == State::Connecting && now - connect_started_ > int64_t(options_.timeout_ms)) {
    LostConnection(DisconnectCause::ConnectFailed);
  } else if (link_ && state_ != State::Connecting) {
    // Covers Authenticating as well, so a relay that accepts the link and then stays silent ends
    // here.
    if (now - last_heard_ > int64_t(options_.timeout_ms)) {
      LostConnection(DisconnectCause::ClientTimeout);
    } else if (IsConnected() && (now - last_sent_ >= ping_interval_ms_ ||
                                 (now - last_heard_ >= ping_interval_ms_ &&
                                  now - last_ping_ >= ping_interval_ms_))) {
      // A keep-alive when this client has been quiet (the relay must hear it), and when the
      // relay has (so that its answer shows it is still there, however much this client sends).
      SendMessage(c2s::Ping{});
      last_ping_ = now;
    }
  }
  Drain();
  in_service_ = false;
}

void Client::SendMessage(const ClientMessage& message) {
  if (!link_) return;
  link_->Send(Encode(message));
  last_sent_ = Now();
}

}  // namespace relay
