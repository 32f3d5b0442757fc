// The server's checks, fed raw messages the client library would never send.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <set>

#include "platform/log/log.h"
#include "services/relay/relay_rooms.h"

namespace relay_server {
namespace {

// Both fixtures give the server this id. The clients' hellos must carry the same one, and "app-2"
// stands for a foreign application.
constexpr const char* kApp = "app-1";

// Shared by both fixtures. Each message is decoded and filed under its receiver in sending order.
// Close merely notes the session, so a test can still read what a closed session was told, such as
// its Disconnect.
struct RecordingOutbox : Outbox {
  void Send(SessionId to, const Bytes& bytes) override {
    auto m = DecodeServerMessage(bytes);
    // A fatal assertion leaves just this function: the test is marked failed but runs on, and the
    // message is not recorded.
    ASSERT_TRUE(m) << "the server sent something it cannot decode itself";
    got[to].push_back(*m);
  }
  void Close(SessionId who) override { closed.insert(who); }

  // Copies the messages of one kind and keeps their order. The lookup through got[id] adds an
  // empty entry for an unknown session, so asking about one that got nothing gives an empty
  // vector.
  template <class T>
  std::vector<T> All(SessionId id) {
    std::vector<T> out;
    for (const auto& m : got[id]) {
      if (auto* t = std::get_if<T>(&m)) out.push_back(*t);
    }
    return out;
  }
  std::map<SessionId, std::vector<ServerMessage>> got;
  std::set<SessionId> closed;
};

class RelayRoomsTest : public ::testing::Test {
 protected:
  // The lambda reads now_ on each call, so a test moves the server's time by assigning to now_.
  // Nothing here waits for real time.
  RelayRoomsTest() : rooms_(MakeSettings(), [this] { return now_; }, outbox_) {}
  // Static because it runs in the initializer list, before the fixture's members exist. The limits
  // are small so that a test reaches them with a few messages or clock steps.
  static Settings MakeSettings() {
    Settings s;
    s.app_id = kApp;
    s.max_message_bytes = 256;
    s.rate_limit_per_second = 20;
    s.player_timeout_ms = 1000;
    return s;
  }
  // Messages pass through the real encoding, as a peer's would. Receive has done its work when it
  // returns, so tests look at the outbox straight away.
  void Send(SessionId id, const ClientMessage& m) { rooms_.Receive(id, Encode(m)); }
  SessionId Hello(const std::string& nick) {
    SessionId id = rooms_.Open();
    Send(id, c2s::Hello{kApp, nick});
    return id;
  }
  // The first caller for a room name creates it and becomes actor 1 and master. Later callers get
  // no JoinedRoom from the create and so join instead, as actor 2, 3 and so on. Rooms are made for
  // 4 players, so a fifth member would fail the expectation below.
  SessionId Member(const std::string& nick, const std::string& room) {
    SessionId id = Hello(nick);
    Send(id, c2s::CreateRoom{room, 4, 0, true, true, {}, {}});
    if (outbox_.All<s2c::JoinedRoom>(id).empty()) Send(id, c2s::JoinRoom{room, {}});
    EXPECT_EQ(outbox_.All<s2c::JoinedRoom>(id).size(), 1u);
    return id;
  }

  // Milliseconds. It stands still unless a test moves it, so messages sent in a row all fall at
  // the same instant.
  int64_t now_ = 0;
  RecordingOutbox outbox_;
  // Must stay below now_ and outbox_: it is built with a reference to the outbox and a clock that
  // reads now_, so both have to be constructed before it and destroyed after it.
  RelayRooms rooms_;
};

TEST_F(RelayRoomsTest, OnlyAHelloWithTheRightApplicationIdOpensASession) {
  SessionId early = rooms_.Open();
  Send(early, c2s::JoinLobby{});
  EXPECT_TRUE(outbox_.got[early].empty()) << "nothing before the hello";
  const uint8_t garbage[] = {kProtocolVersion, 0xee, 1, 2};
  rooms_.Receive(early, garbage);
  Send(early, c2s::Hello{kApp, "ok"});
  EXPECT_EQ(outbox_.All<s2c::Welcome>(early).size(), 1u) << "a malformed message does not end the session";

  SessionId wrong = rooms_.Open();
  Send(wrong, c2s::Hello{"app-2", "intruder"});
  SessionId old = rooms_.Open();
  // A version one higher than the server's is enough for a refusal, in place of a hello.
  const uint8_t future[] = {kProtocolVersion + 1, 1};
  rooms_.Receive(old, future);
  EXPECT_EQ(outbox_.All<s2c::Disconnect>(wrong), (std::vector<s2c::Disconnect>{{DisconnectCause::InvalidAppId}}));
  EXPECT_EQ(outbox_.All<s2c::Disconnect>(old),
            (std::vector<s2c::Disconnect>{{DisconnectCause::IncompatibleVersion}}));
  EXPECT_EQ(outbox_.closed, (std::set<SessionId>{wrong, old}));
  // Three sessions were opened and two refused, which leaves the one that said hello properly.
  EXPECT_EQ(rooms_.SessionCount(), 1u);
}

TEST_F(RelayRoomsTest, OversizedMessagesAreDroppedAndFloodersDisconnected) {
  SessionId a = Member("A", "r");
  SessionId b = Member("B", "r");
  SessionId c = Member("C", "r");
  // The argument alone is 300 bytes, over the 256 set in MakeSettings. The sender stays connected,
  // which the small call after it shows.
  Send(a, c2s::Call{"Big", std::string(300, 'x')});
  EXPECT_TRUE(outbox_.All<s2c::Call>(b).empty());
  EXPECT_EQ(outbox_.closed.count(a), 0u);
  Send(a, c2s::Call{"Small", std::string("{}")});
  EXPECT_EQ(outbox_.All<s2c::Call>(b).size(), 1u);

  // B floods: within one second it may send the rate limit, then it is cut off.
  for (int i = 0; i < 40; ++i) Send(b, c2s::Call{"Spam", std::to_string(i)});
  // The clock stands still, so all 40 calls land in one second against a limit of 20. Calls that
  // arrive after the cut-off must bring no second Disconnect, hence the exact comparison.
  EXPECT_EQ(outbox_.All<s2c::Disconnect>(b), (std::vector<s2c::Disconnect>{{DisconnectCause::RateLimited}}));
  EXPECT_TRUE(outbox_.closed.count(b));
  // All does not filter by call name, so A's "Small" is in this count as well. It serves as the
  // baseline for the steady calls below.
  const size_t spam_seen = outbox_.All<s2c::Call>(c).size();
  EXPECT_LT(spam_seen, 21u);
  EXPECT_EQ(outbox_.All<s2c::PlayerLeft>(c).back().actor_id, 2);

  // The others go on; a steady sender within the limit is never cut off.
  for (int i = 0; i < 60; ++i) {
    // Steps of 100 ms make 10 calls a second, half the limit, for six seconds. C's ping in each
    // step keeps it inside the silence limit of 1000 ms.
    now_ += 100;
    Send(a, c2s::Call{"Steady", std::to_string(i)});
    Send(c, c2s::Ping{});
    rooms_.Tick();
  }
  EXPECT_EQ(outbox_.All<s2c::Call>(c).size(), spam_seen + 60);
  EXPECT_EQ(outbox_.closed.count(a), 0u);
}

TEST_F(RelayRoomsTest, OnlyTheMasterChangesTheRoomOrItsScene) {
  SessionId master = Member("M", "r");
  SessionId other = Member("O", "r");
  Send(other, c2s::SetRoomFlags{false, false});
  Send(other, c2s::LoadScene{"SceneIngame"});
  EXPECT_TRUE(outbox_.All<s2c::RoomFlags>(master).empty());
  EXPECT_TRUE(outbox_.All<s2c::SceneChanged>(master).empty());
  Send(master, c2s::LoadScene{"SceneIngame"});
  EXPECT_EQ(outbox_.All<s2c::SceneChanged>(other).size(), 1u);
  EXPECT_TRUE(outbox_.All<s2c::SceneChanged>(master).empty()) << "the master loads by itself";
  // Messages of a room are refused outside one.
  SessionId lone = Hello("L");
  Send(lone, c2s::Call{"X", std::nullopt});
  Send(lone, c2s::SetProperty{"k", true});
  // Counts messages of every kind, so an error reply to either refused message would fail here
  // too.
  EXPECT_EQ(outbox_.got[lone].size(), 1u);  // only its welcome
}

TEST_F(RelayRoomsTest, LogsOneLinePerRoomEvent) {
  slog::Capture capture;
  SessionId a = Member("A", "room\nforged");
  Member("B", "room\nforged");
  // A is the master, so its leaving also has to produce the line about the switch to actor 2.
  Send(a, c2s::LeaveRoom{false});
  // B has been silent for 2000 ms against a limit of 1000, so the tick drops it. It was the last
  // member, so the room goes too.
  now_ += 2000;
  rooms_.Tick();
  const std::string& log = capture.Text();
  for (const char* line :
       {"[relay] room 'room?forged' created by 'A' (actor 1, max 4)",
        "[relay] room 'room?forged': 'B' joined as actor 2", "[relay] room 'room?forged': actor 1 left",
        "[relay] room 'room?forged': master switched to actor 2",
        "[relay] room 'room?forged': actor 2 disconnected", "[relay] room 'room?forged' removed (empty)"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  // A raw line break in a room name would let a client start a log line of its own. The expected
  // lines show a '?' in its place.
  EXPECT_EQ(log.find("room\nforged"), std::string::npos);
}

TEST_F(RelayRoomsTest, PeersThatNeverSignInOrOnlySendGarbageAreCutOff) {
  // Settings: hello within 3000 ms (default), silence limit 1000 ms.
  const uint8_t garbage[] = {kProtocolVersion, 0xee};
  SessionId lurker = rooms_.Open();
  // Pings 500 ms apart stay within the silence limit, so the hello deadline is the one thing that
  // can end this session.
  for (int t = 0; t <= 3000; t += 500) {
    now_ = t;
    Send(lurker, c2s::Ping{});  // never silent, but never signed in
    rooms_.Tick();
  }
  EXPECT_EQ(outbox_.closed.count(lurker), 0u) << "exactly at the deadline it may still sign in";
  now_ = 3001;
  rooms_.Tick();
  EXPECT_EQ(outbox_.All<s2c::Disconnect>(lurker), (std::vector<s2c::Disconnect>{{DisconnectCause::ServerTimeout}}));

  // Signed in, garbage does not count as hearing from the peer.
  SessionId member = Member("M", "r");
  const int64_t signed_in = now_;
  for (int i = 1; i <= 3; ++i) {
    // Garbage arrives at 400, 800 and 1200 ms after signing in. Were it counted as a sign of life,
    // no gap would exceed 400 ms; as it is not, the third tick finds 1200 ms of silence, over the
    // limit of 1000.
    now_ = signed_in + 400 * i;
    rooms_.Receive(member, garbage);
    rooms_.Tick();
  }
  EXPECT_TRUE(outbox_.closed.count(member));
}

// Rooms with small limits, to show each one at its boundary.
class RoomLimitsTest : public ::testing::Test {
 protected:
  // Call this before Hello or Send, since rooms_ is null until then. A second call replaces the
  // server and drops its rooms and sessions, while the outbox keeps its records.
  void Make(Settings s) {
    s.app_id = kApp;
    rooms_ = std::make_unique<RelayRooms>(s, [this] { return now_; }, outbox_);
  }
  int64_t now_ = 0;
  SessionId Hello(const std::string& nick) {
    SessionId id = rooms_->Open();
    rooms_->Receive(id, Encode(ClientMessage(c2s::Hello{kApp, nick})));
    return id;
  }
  void Send(SessionId id, const ClientMessage& m) { rooms_->Receive(id, Encode(m)); }
  RecordingOutbox outbox_;
  std::unique_ptr<RelayRooms> rooms_;
};

TEST_F(RoomLimitsTest, PropertiesBeyondALimitAreRefusedAndTheOthersKeepTheirs) {
  // "k" + 4 bytes of text counts 5 bytes; an int32 under a one-letter key counts 5 too.
  Settings s;
  s.max_properties_per_actor = 3;
  s.max_actor_property_bytes = 15;
  s.max_room_property_bytes = 25;
  Make(s);
  SessionId a = Hello("A"), b = Hello("B");
  Send(a, c2s::CreateRoom{"r", 4, 0, true, true, {{"x", int32_t{1}}}, {}});
  Send(b, c2s::JoinRoom{"r", {}});
  ASSERT_EQ(outbox_.All<s2c::JoinedRoom>(b).size(), 1u);
  // Counted at b for the steps of both players, so an accepted change must reach its own sender as
  // well.
  auto changes = [&] { return outbox_.All<s2c::PropertyChanged>(b).size(); };
  struct Step {
    SessionId who;
    c2s::SetProperty set;
    bool accepted;
  } steps[] = {
      {a, {"a", int32_t{1}}, true},
      {a, {"b", int32_t{2}}, true},
      {a, {"c", std::string("1234")}, true},   // 3 properties, 15 bytes: both limits reached
      {a, {"d", int32_t{1}}, false},           // a fourth property
      {a, {"c", std::string("12345")}, false}, // 16 bytes
      {a, {"c", std::string("abcd")}, true},   // a new value within the limits
      {b, {"p", std::string("123")}, true},    // room: 5 + 15 + 4 = 24 bytes
      {b, {"p", std::string("1234")}, true},   // 25: the room's limit
      {b, {"p", std::string("12345")}, false}, // 26
  };
  // The steps build on each other, so their order matters. A new value replaces the old one in the
  // sum: with "a" and "b" at 5 bytes each, "c" = "12345" gives 5 + 5 + 6 = 16, not 21.
  for (const Step& step : steps) {
    const size_t before = changes();
    Send(step.who, step.set);
    EXPECT_EQ(changes() - before, step.accepted ? 1u : 0u) << step.set.key << " from " << step.who;
  }
  // One for each step marked false. Such a refusal costs the sender its change but not its
  // connection.
  EXPECT_EQ(rooms_->Stats().refused_over_limits, 3u);
  EXPECT_TRUE(outbox_.closed.empty());

  // A joiner whose properties would take the room over its limit is refused.
  SessionId c = Hello("C");
  // The room stands at 25 of 25 bytes after the steps, so even one small property is too much.
  Send(c, c2s::JoinRoom{"r", {{"q", true}}});
  EXPECT_EQ(outbox_.All<s2c::JoinFailed>(c).at(0).code, ErrorCode::RoomTooLarge);
  // And so is a room created with too much.
  Send(c, c2s::CreateRoom{"big", 2, 0, true, true, {{"r", std::string(30, 'x')}}, {}});
  EXPECT_EQ(outbox_.All<s2c::CreateFailed>(c).at(0).code, ErrorCode::RoomTooLarge);
}

TEST_F(RoomLimitsTest, AJoinWhoseSnapshotIsTooLargeIsRefusedAndTheRoomHearsNothing) {
  const Properties big{{"deck", std::string(600, 'd')}};
  // The snapshot the second joiner would get: two members with the big property.
  const size_t snapshot = Encode(ServerMessage(s2c::JoinedRoom{
      false, 2, {"r", 0, 0, true, true, {}, 1, ""}, {{1, "A", false, big}, {2, "B", false, big}}})).size();
  // The limit is inclusive: a snapshot of exactly that size is sent, one byte more is refused. The
  // message measured above must match the server's field for field, or the boundary shifts.
  for (const size_t limit : {snapshot, snapshot - 1}) {
    Settings s;
    s.max_snapshot_bytes = static_cast<uint32_t>(limit);
    Make(s);
    SessionId a = Hello("A"), b = Hello("B");
    Send(a, c2s::CreateRoom{"r", 0, 0, true, true, {}, big});
    Send(b, c2s::JoinRoom{"r", big});
    const bool fits = limit == snapshot;
    EXPECT_EQ(outbox_.All<s2c::JoinedRoom>(b).size(), fits ? 1u : 0u) << limit;
    // A refused join must be decided before the room is told, or A would see a player who never
    // got in.
    EXPECT_EQ(outbox_.All<s2c::PlayerEntered>(a).size(), fits ? 1u : 0u) << limit;
    if (!fits) {
      EXPECT_EQ(outbox_.All<s2c::JoinFailed>(b).at(0).code, ErrorCode::RoomTooLarge);
      // The refused joiner is no member: it may join another room at once.
      Send(b, c2s::CreateRoom{"own", 0, 0, true, true, {}, {}});
      EXPECT_EQ(outbox_.All<s2c::JoinedRoom>(b).size(), 1u);
    }
    // The next round starts a new server, whose session ids may repeat, so old records would be
    // mixed into its counts.
    outbox_.got.clear();
  }
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(RoomLimitsTest, RepeatedWarningsOfAPeerAreCountedAndEveryLineIsStamped) {
  Settings s;
  // High enough that 500 messages at one instant do not get the peer disconnected before its
  // warnings can be counted.
  s.rate_limit_per_second = 100000;
  Make(s);
  slog::Capture capture;
  SessionId noisy = Hello("N"), other = Hello("O");
  const uint8_t garbage[] = {kProtocolVersion, 0xee};
  for (int i = 0; i < 500; ++i) rooms_->Receive(noisy, garbage);
  rooms_->Receive(other, garbage);
  EXPECT_EQ(Count(capture.Text(), "dropped a malformed message from session 1"), 1u) << capture.Text();
  EXPECT_EQ(Count(capture.Text(), "dropped a malformed message from session 2"), 1u) << "others are not silenced";
  // The last millisecond of the window: no summary yet. One millisecond later the tick reports the
  // 499 that followed the one line shown.
  now_ = RepeatedWarnings::kWindowMs - 1;
  rooms_->Tick();
  EXPECT_EQ(Count(capture.Text(), "more warning"), 0u);
  now_ = RepeatedWarnings::kWindowMs;
  rooms_->Tick();
  EXPECT_EQ(Count(capture.Text(), "[relay] session 1: 499 more warning(s) not shown"), 1u) << capture.Text();
  rooms_->Receive(noisy, garbage);
  EXPECT_EQ(Count(capture.Text(), "dropped a malformed message from session 1"), 2u) << "a new window";

  // Every line starts with a UTC time stamp.
  const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[relay\] )");
  std::istringstream lines(capture.Text());
  size_t n = 0;
  for (std::string line; std::getline(lines, line); ++n) EXPECT_TRUE(std::regex_search(line, stamped)) << line;
  // Without a minimum, an empty capture would pass the loop above unchecked.
  EXPECT_GE(n, 5u);
}

}  // namespace
}  // namespace relay_server
