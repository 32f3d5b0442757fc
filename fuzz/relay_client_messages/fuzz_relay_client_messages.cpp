// The relay client's handling of whatever the relay sends: after a scripted sign-in (and, as
// the first input byte chooses, a room or the lobby), the rest of the input is a sequence of
// messages [u16 length][bytes], some of them delivered within one Service(). Receivers and
// reports call back into the client the way the game does. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/log/log.h"
#include "platform/relay/client.h"

namespace {

using namespace relay;
using namespace relay::wire;

struct Script {
  std::deque<std::vector<LinkEvent>> polls;  // one entry per Poll
};

class ScriptedLink final : public Link {
 public:
  explicit ScriptedLink(std::shared_ptr<Script> script) : script_(std::move(script)) {}
  void Send(const Bytes&) override {}
  void Poll(std::vector<LinkEvent>& out) override {
    if (script_->polls.empty()) return;
    for (auto& e : script_->polls.front()) out.push_back(std::move(e));
    script_->polls.pop_front();
  }

 private:
  std::shared_ptr<Script> script_;
};

class ScriptedTransport final : public Transport {
 public:
  explicit ScriptedTransport(std::shared_ptr<Script> script) : script_(std::move(script)) {}
  std::unique_ptr<Link> Open() override { return std::make_unique<ScriptedLink>(script_); }

 private:
  std::shared_ptr<Script> script_;
};

// Reports that act on the client from inside, as game code does.
struct Busy : Callbacks {
  Client* client = nullptr;
  void OnJoinedRoom() override { client->SetLocalProperty("ready", true); }
  void OnPlayerEnteredRoom(const Player&) override { client->Rpc("Hello", std::string("{}")); }
  void OnMasterClientSwitched(const Player&) override { client->SetRoomOpen(false); }
  void OnLeftRoom() override { client->JoinLobby(); }
  void OnDisconnected(DisconnectCause) override { client->Connect("fuzz", "again"); }
};

LinkEvent Message(const ServerMessage& m) { return {LinkEvent::Kind::Message, Encode(m), false}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (slog::SetLevel(slog::Level::Off), true);
  (void)quiet;
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 4;
  auto script = std::make_shared<Script>();
  int64_t now = 0;
  Client client(std::make_unique<ScriptedTransport>(script), ClientOptions{[&] { return now; }, 10000, 8});
  Busy busy;
  busy.client = &client;
  client.AddCallbackTarget(&busy);
  client.SetAutomaticallySyncScene(true);
  client.SetSceneLoader([&](const std::string& scene) { client.LoadScene(scene + "x"); });
  ReceiverToken echo = client.RegisterReceiver("UseCardResponse", [&](const RpcCall& c) {
    client.Rpc("PlayRunResponse", c.argument);
  });

  script->polls.push_back({{LinkEvent::Kind::Connected, {}, false}, Message(s2c::Welcome{10000})});
  if (!client.Connect("fuzz", "me")) return 0;
  client.Service();
  client.Service();
  if (mode == 1 || mode == 2) {
    PlayerInfo other{2, "other", false, {{"k", int32_t{1}}}};
    s2c::JoinedRoom joined{mode == 1, mode == 1 ? 1 : 3, {"r", 4, 1000, true, true, {}, 1, ""}, {other}};
    joined.players.push_back({joined.local_actor_id, "me", false, {}});
    if (mode == 1) client.CreateRoom("r", RoomOptions{4, 1000, true, true, {}});
    else client.JoinRoom("r");
    script->polls.push_back({Message(joined)});
    client.Service();
  } else if (mode == 3) {
    client.JoinLobby();
    script->polls.push_back({Message(s2c::LobbyJoined{})});
    client.Service();
  }

  // The rest: messages, a new poll whenever a length has its top bit set.
  std::vector<LinkEvent> batch;
  size_t at = 1;
  while (at + 2 <= size) {
    const uint16_t head = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    at += 2;
    const size_t n = std::min<size_t>(head & 0x7fff, size - at);
    batch.push_back({LinkEvent::Kind::Message, Bytes(data + at, data + at + n), false});
    at += n;
    if (head & 0x8000) {
      script->polls.push_back(std::move(batch));
      batch.clear();
    }
  }
  if (!batch.empty()) script->polls.push_back(std::move(batch));
  while (!script->polls.empty()) {
    now += 16;
    client.Service();
  }
  ReceiverToken late = client.RegisterReceiver("Late", [](const RpcCall&) {});
  now += 20000;  // the relay goes quiet: the client times out
  client.Service();
  client.Service();
  return 0;
}
