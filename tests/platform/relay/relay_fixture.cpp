/*
 * Runs several relay clients and their relay in one thread on a clock that moves only when a test
 * says so. Frames advances the clock and then services the clients in the order they were made,
 * and the reports that come out are written as text lines by each peer's recorder. Connected
 * builds on NewPeer and InRoom on Connected, each clearing the setup's lines so that a test starts
 * with empty recorders.
 */
#include "tests/platform/relay/relay_fixture.h"

#include <algorithm>

namespace relay_test {

// The number prefixes keep 32-bit and 64-bit values apart, so a changed type shows up in a
// comparison.
std::string Text(const relay::PropertyValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return "i32:" + std::to_string(*i);
  if (auto* l = std::get_if<int64_t>(&v)) return "i64:" + std::to_string(*l);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return "'" + std::get<std::string>(v) + "'";
}

void Recorder::OnRoomListUpdate(const std::vector<relay::RoomInfo>& rooms) {
  std::string line = "rooms";
  for (const auto& r : rooms) {
    line += " " + r.name;
    if (r.removed_from_list) line += "(removed)";
    else line += "(" + std::to_string(r.player_count) + "/" + std::to_string(r.max_players) + ")";
  }
  Add(line);
}

void Recorder::OnPlayerPropertiesUpdate(const relay::Player& target, const relay::Properties& changed) {
  for (const auto& [key, value] : changed) Add("props " + target.nickname + " " + key + "=" + Text(value));
}

bool Recorder::Saw(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

relay_server::Settings RelayFixture::DefaultSettings() {
  relay_server::Settings s;
  s.app_id = kAppId;
  s.player_timeout_ms = 1000;
  s.rate_limit_per_second = 1000;
  return s;
}

// The clock function reads now_ through this object. The header declares now_ before relay_ and
// the peers after it, so the clock is ready first and the clients are destroyed before the relay.
RelayFixture::RelayFixture(relay_server::Settings settings)
    : relay_(std::move(settings), [this] { return now_; }) {}

Peer& RelayFixture::NewPeer(const std::string& nickname) {
  auto peer = std::make_unique<Peer>();
  peer->nickname = nickname;
  relay::ClientOptions options;
  options.now_ms = [this] { return now_; };
  options.timeout_ms = 1000;
  peer->client = std::make_unique<relay::Client>(relay_.MakeTransport(), options);
  peer->client->AddCallbackTarget(&peer->recorder);
  // Each peer has its own allocation, so references handed out earlier stay valid when this list
  // grows.
  peers_.push_back(std::move(peer));
  return *peers_.back();
}

Peer& RelayFixture::Connected(const std::string& nickname) {
  Peer& p = NewPeer(nickname);
  EXPECT_TRUE(p->Connect(kAppId, nickname));
  Frames(2);
  EXPECT_TRUE(p->IsConnected());
  p.recorder.Take();
  return p;
}

Peer& RelayFixture::InRoom(const std::string& nickname, const std::string& room, uint8_t max_players) {
  Peer& p = Connected(nickname);
  relay::RoomOptions options;
  options.max_players = max_players;
  // Success here means only that the request was sent; a name already in use shows up after the
  // frames, and max_players then has no effect.
  if (!p->CreateRoom(room, options)) ADD_FAILURE() << "create request not sent";
  Frames(2);
  if (!p->InRoom()) {  // the room exists: join it
    p.recorder.Take();
    EXPECT_TRUE(p->JoinRoom(room));
    Frames(2);
  }
  EXPECT_TRUE(p->InRoom()) << nickname;
  p.recorder.Take();
  for (auto& other : peers_) {  // the members' "entered" lines
    const relay::Room* r = other->client ? other->client->CurrentRoom() : nullptr;
    if (r && r->name == room) other->recorder.Take();
  }
  return p;
}

void RelayFixture::Frames(int count, int64_t dt_ms) {
  for (int i = 0; i < count; ++i) {
    now_ += dt_ms;
    for (auto& p : peers_) {
      // Tests drop or take out a client to imitate a process that ended or went silent.
      if (p->client) p->client->Service();
    }
  }
}

}  // namespace relay_test
