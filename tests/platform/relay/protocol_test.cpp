// The relay wire format: every message survives a round trip, and the decoders refuse
// anything that is not exactly one well-formed message.
#include <gtest/gtest.h>

#include "platform/relay/protocol.h"

namespace relay::wire {
namespace {

// One property of each value type. The 64-bit number does not fit in 32 bits, the 32-bit one is
// negative and the text is not ASCII, so a narrowed, unsigned or damaged value would show.
const Properties kProps{{"IsPlayerReady", true},
                        {"character_ID", int64_t{1} << 40},
                        {"races", int32_t{-2}},
                        {"nick", std::string("러너")}};

// The samples stand in the order of the variant's alternatives, which the round trip checks by
// index. A new message needs its sample at the matching position.
std::vector<ClientMessage> ClientSamples() {
  return {c2s::Hello{"0f8fad5b-d9cb-469f-a165-70867728950e", "Runner"},
          c2s::Ping{},
          c2s::JoinLobby{},
          c2s::LeaveLobby{},
          c2s::CreateRoom{"room_a_1", 2, 10000, true, false, kProps, {{"score", int32_t{0}}}},
          c2s::JoinRoom{"room_a_1", kProps},
          c2s::LeaveRoom{false},
          c2s::SetProperty{"ingame_load", int32_t{2}},
          c2s::SetRoomFlags{false, true},
          c2s::Call{"UseCardResponse", std::string("{\"cardId\":3000000000}")},
          c2s::LoadScene{"SceneIngame"}};
}

std::vector<ServerMessage> ServerSamples() {
  // Used twice in the JoinedRoom sample, so that a player list with more than one entry is
  // covered.
  PlayerInfo p{2, "Demon", true, kProps};
  return {s2c::Welcome{10000},
          s2c::Disconnect{DisconnectCause::InvalidAppId},
          s2c::Pong{},
          s2c::LobbyJoined{},
          s2c::LobbyLeft{},
          s2c::RoomList{true, {{"a", 2, 1, true, false, 7}, {"b", 0, 3, false, true, 9}}},
          s2c::CreateFailed{ErrorCode::RoomNameTaken, "room name already taken"},
          s2c::JoinFailed{ErrorCode::RoomFull, "room is full"},
          s2c::JoinedRoom{true, 1, {"r", 2, 500, true, true, kProps, 1, "SceneIngame"}, {p, p}},
          s2c::LeftRoom{},
          s2c::PlayerEntered{p},
          s2c::PlayerLeft{2, true},
          s2c::PropertyChanged{2, "races", int32_t{1}},
          s2c::MasterSwitched{3},
          s2c::RoomFlags{false, false},
          s2c::Call{2, "StartInGame", std::nullopt},
          s2c::SceneChanged{"SceneMain"}};
}

TEST(RelayProtocol, EveryMessageSurvivesARoundTrip) {
  auto client = ClientSamples();
  auto server = ServerSamples();
  // Fails as soon as a message is added to the variant without a sample here.
  ASSERT_EQ(client.size(), std::variant_size_v<ClientMessage>) << "one sample per message";
  ASSERT_EQ(server.size(), std::variant_size_v<ServerMessage>) << "one sample per message";
  for (size_t i = 0; i < client.size(); ++i) {
    EXPECT_EQ(client[i].index(), i);
    auto back = DecodeClientMessage(Encode(client[i]));
    ASSERT_TRUE(back) << "client message " << i;
    EXPECT_EQ(*back, client[i]) << "client message " << i;
  }
  for (size_t i = 0; i < server.size(); ++i) {
    // The position matters beyond this test: JoinedRoom has index 8, and the layout test expects
    // its type byte to be 64 + 8.
    EXPECT_EQ(server[i].index(), i);
    auto back = DecodeServerMessage(Encode(server[i]));
    ASSERT_TRUE(back) << "server message " << i;
    EXPECT_EQ(*back, server[i]) << "server message " << i;
  }
}

// Peers built at other times must keep understanding each other: the byte layout is fixed.
TEST(RelayProtocol, JoinedRoomKeepsItsByteLayout) {
  const ServerMessage joined = s2c::JoinedRoom{
      false, 2, {"r", 2, 0, true, false, {{"k", true}}, 1, "S"}, {{1, "A", false, {}}}};
  // Numbers are written lowest byte first, so actor 2 is 2, 0, 0, 0. A text has a two-byte length
  // in front ("r" is 1, 0, 'r'), and lists start with a one-byte count.
  const Bytes expected{1, 64 + 8,                  // version, type
                       0, 2, 0, 0, 0,              // created, local actor
                       1, 0, 'r', 2, 0, 0, 0, 0,   // name, max players, time-to-live
                       1, 0,                       // open, visible
                       1, 1, 0, 'k', 3, 1,         // one property: "k" = true
                       1, 0, 0, 0, 1, 0, 'S',      // master, scene
                       1, 1, 0, 0, 0, 1, 0, 'A', 0, 0};  // one player
  EXPECT_EQ(Encode(joined), expected);
}

TEST(RelayProtocol, TruncatedOrExtendedMessagesAreRefused) {
  for (const ClientMessage& m : ClientSamples()) {
    const Bytes full = Encode(m);
    // Tries every proper prefix, from no bytes at all to one byte short of the full message.
    for (size_t n = 0; n < full.size(); ++n) {
      EXPECT_FALSE(DecodeClientMessage(std::span(full.data(), n))) << "type " << int(full[1]) << " cut at " << n;
    }
    Bytes longer = full;
    // A single zero is enough: the message in front of it is complete, so the decoder has to
    // notice that input is left over.
    longer.push_back(0);
    std::string error;
    EXPECT_FALSE(DecodeClientMessage(longer, &error));
    EXPECT_EQ(error, "trailing bytes");
  }
  for (const ServerMessage& m : ServerSamples()) {
    const Bytes full = Encode(m);
    for (size_t n = 0; n < full.size(); ++n) EXPECT_FALSE(DecodeServerMessage(std::span(full.data(), n)));
  }
}

TEST(RelayProtocol, BadFieldsAreRefusedWithAReason) {
  auto with = [](const ClientMessage& m, size_t at, uint8_t value) {
    Bytes b = Encode(m);
    // The checked access throws on a wrong offset instead of writing outside the message.
    b.at(at) = value;
    return b;
  };
  const Bytes leave = Encode(ClientMessage(c2s::LeaveRoom{true}));  // [ver][type][bool]
  // Counted from 0, the length takes bytes 2 and 3, the key byte 4 and the tag byte 5, which is
  // the offset used in the "tag" case.
  const Bytes set = Encode(ClientMessage(c2s::SetProperty{"k", int32_t{1}}));  // [ver][type][len 2][k][tag][i32]
  // Text length 65 with only one byte behind it, in a field limited to 64.
  Bytes long_key = set;
  // Changes the low length byte from 1 to 65. The expected reason is "text too long", so the limit
  // must be checked before the decoder finds that the bytes are missing.
  long_key[2] = 65;
  // Two properties with the same key.
  Bytes dup = Encode(ClientMessage(c2s::JoinRoom{"r", {{"k", true}, {"l", true}}}));
  // The message ends with the second property's key, tag and one-byte boolean, so the third byte
  // from the end is 'l'; turning it into 'k' repeats the first key.
  dup[dup.size() - 3] = 'k';

  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"version", with(c2s::Ping{}, 0, kProtocolVersion + 1), "unsupported version"},
      {"type", with(c2s::Ping{}, 1, 0x30), "unknown message type"},
      {"server type", Encode(ServerMessage(s2c::Pong{})), "unknown message type"},
      {"boolean", with(c2s::LeaveRoom{}, leave.size() - 1, 2), "boolean out of range"},
      {"tag", with(c2s::SetProperty{"k", int32_t{1}}, 5, 9), "unknown property tag"},
      {"long text", long_key, "text too long"},
      {"empty name", Encode(ClientMessage(c2s::JoinRoom{"", {}})), "empty text"},
      {"duplicate key", dup, "duplicate property key"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeClientMessage(c.bytes, &error)) << c.name;
    // Comparing the reason makes sure that each case fails on the field it damages and not on some
    // other one.
    EXPECT_EQ(error, c.reason) << c.name;
  }
  Bytes cause = Encode(ServerMessage(s2c::Disconnect{DisconnectCause::ServerShutdown}));
  // The cause is the last byte of this message; one above the highest known value must be refused.
  cause.back() = kMaxDisconnectCause + 1;
  EXPECT_FALSE(DecodeServerMessage(cause));
  Bytes code = Encode(ServerMessage(s2c::JoinFailed{ErrorCode::RoomFull, ""}));
  // Bytes 2 and 3 hold the error code, right after version and type. Zero is not accepted as a
  // code, so a failure cannot arrive without one.
  code[2] = 0;
  code[3] = 0;
  EXPECT_FALSE(DecodeServerMessage(code));
}

TEST(RelayProtocol, LogSafeNeutralisesPlayerText) {
  // The line break becomes "?", so a player's text cannot begin a log line of its own.
  EXPECT_EQ(LogSafe("evil\nI [relay] forged"), "evil?I [relay] forged");
  // 70 characters are cut to the first 64, and the dots are added on top of those.
  EXPECT_EQ(LogSafe(std::string(70, 'a')), std::string(64, 'a') + "...");
}

}  // namespace
}  // namespace relay::wire
