// Rooms, the lobby's room list, properties and the master client, through the in-process relay.
#include <gtest/gtest.h>

#include "tests/platform/relay/relay_fixture.h"

namespace relay_test {
namespace {

using Lines = std::vector<std::string>;
using relay::ErrorCode;

class MatchmakingTest : public RelayFixture {};

TEST_F(MatchmakingTest, CreatorAndJoinerMeet) {
  Peer& demon = NewPeer("Demon");
  Peer& runner = NewPeer("Runner");
  ASSERT_TRUE(demon->Connect(kAppId, "Demon"));
  ASSERT_TRUE(runner->Connect(kAppId, "Runner"));
  Frames(2);
  EXPECT_EQ(demon.recorder.Take(), (Lines{"connected", "master"}));
  EXPECT_EQ(runner.recorder.Take(), (Lines{"connected", "master"}));

  relay::RoomOptions options;
  options.max_players = 2;
  options.player_ttl_ms = 10000;
  ASSERT_TRUE(demon->CreateRoom("room_Demon_1", options));
  ASSERT_TRUE(runner->JoinLobby());
  Frames(2);
  EXPECT_EQ(demon.recorder.Take(), (Lines{"created room", "joined room"}));
  // The create was sent before the lobby join, so the first list already contains the room and no
  // empty list comes before it.
  EXPECT_EQ(runner.recorder.Take(), (Lines{"joined lobby", "rooms room_Demon_1(1/2)"}));
  EXPECT_TRUE(demon->IsMasterClient());

  ASSERT_TRUE(runner->JoinRoom(runner->RoomList().front().name));
  Frames(2);
  EXPECT_EQ(runner.recorder.Take(), (Lines{"joined room"}));
  EXPECT_EQ(demon.recorder.Take(), (Lines{"entered Runner"}));
  // Joining a room ends the stay in the lobby without a "left lobby" line, as the recorded lines
  // above show.
  EXPECT_FALSE(runner->InLobby());
  EXPECT_FALSE(runner->IsMasterClient());
  // Both sides must hold the same picture of the room, including the options that only the creator
  // passed in.
  for (Peer* p : {&demon, &runner}) {
    const relay::Room* room = (*p)->CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "room_Demon_1");
    EXPECT_EQ(room->players.size(), 2u);
    EXPECT_EQ(room->master_actor_id, demon->LocalPlayer().actor_id);
    EXPECT_EQ(room->player_ttl_ms, 10000u);
  }
  EXPECT_NE(demon->LocalPlayer().actor_id, runner->LocalPlayer().actor_id);
}

TEST_F(MatchmakingTest, JoinAndCreateFailuresLeaveTheClientOnTheMaster) {
  // With a limit of one the creator alone fills the room, which sets up the "full" case below.
  Peer& host = InRoom("Host", "full", 1);
  Peer& closer = InRoom("Closer", "closed", 4);
  // Closed and hidden in one frame, as the master does before the match scene.
  Peer& member = InRoom("Member", "closed");
  // The member had to be in before this, since a closed room refuses joins.
  ASSERT_TRUE(closer->SetRoomOpen(false));
  ASSERT_TRUE(closer->SetRoomVisible(false));
  EXPECT_FALSE(member->SetRoomOpen(true)) << "only the master";
  Frames(2);
  for (Peer* p : {&closer, &member}) {
    EXPECT_FALSE((*p)->CurrentRoom()->is_open);
    EXPECT_FALSE((*p)->CurrentRoom()->is_visible);
  }

  struct Case {
    const char* room;
    ErrorCode code;
  } cases[] = {{"missing", ErrorCode::RoomMissing},
               {"closed", ErrorCode::RoomClosed},
               {"full", ErrorCode::RoomFull}};
  Peer& guest = Connected("Guest");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    ASSERT_TRUE(guest->JoinRoom(c.room));
    EXPECT_FALSE(guest->JoinRoom(c.room)) << "a second request while one is on its way";
    Frames(2);
    Lines lines = guest.recorder.Take();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The space after the number keeps code 4 from matching 40, and the text behind it is left
    // open.
    EXPECT_EQ(lines[0].rfind("join failed " + std::to_string(int(c.code)) + " ", 0), 0u) << lines[0];
    // Back in this state the client can send its next request, which the next pass of the loop
    // relies on.
    EXPECT_EQ(guest->GetState(), relay::Client::State::Master);
  }
  ASSERT_TRUE(guest->CreateRoom("full", {}));
  Frames(2);
  EXPECT_EQ(guest.recorder.Take(), (Lines{"create failed 1 room name already taken"}));
  ASSERT_TRUE(guest->CreateRoom("mine", {}));
  Frames(2);
  EXPECT_TRUE(guest->InRoom());
  // The refused join and the refused creation under its room's name left no trace with the host.
  EXPECT_TRUE(host.recorder.Take().empty());
}

TEST_F(MatchmakingTest, PropertiesTravelWithTheJoinAndEchoToTheSetter) {
  Peer& demon = InRoom("Demon", "r");
  Peer& runner = Connected("Runner");
  // Set before joining: kept locally and carried by the join.
  ASSERT_TRUE(runner->SetLocalProperty("races", int32_t{1}));
  // Too large for 32 bits, so the value arrives intact only if its type is kept on the way.
  ASSERT_TRUE(runner->SetLocalProperty("character_ID", int64_t{5000000000}));
  ASSERT_TRUE(runner->JoinRoom("r"));
  Frames(2);
  // Points into the demon's copy of the room, so it is used before the next frames can change that
  // copy.
  const relay::Player* seen = demon->CurrentRoom()->Find(runner->LocalPlayer().actor_id);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(Text(*seen->Find("races")), "i32:1");
  EXPECT_EQ(Text(*seen->Find("character_ID")), "i64:5000000000");
  // Throws away the lines of the join so that the comparisons below start from empty recorders.
  demon.recorder.Take();
  runner.recorder.Take();

  // In the room every value type reaches every member, the setter included, one key per update.
  ASSERT_TRUE(runner->SetLocalProperty("IsPlayerReady", true));
  ASSERT_TRUE(runner->SetLocalProperty("rating_score", int32_t{-7}));
  ASSERT_TRUE(runner->SetLocalProperty("note", std::string("안녕")));
  EXPECT_EQ(runner->LocalPlayer().Find("IsPlayerReady"), nullptr) << "changes on the relay's report";
  Frames(2);
  const Lines expected{"props Runner IsPlayerReady=true", "props Runner rating_score=i32:-7",
                       "props Runner note='안녕'"};
  EXPECT_EQ(runner.recorder.Take(), expected);
  EXPECT_EQ(demon.recorder.Take(), expected);
  EXPECT_EQ(Text(*runner->LocalPlayer().Find("IsPlayerReady")), "true");
  EXPECT_EQ(Text(*demon->CurrentRoom()->Find(runner->LocalPlayer().actor_id)->Find("note")), "'안녕'");

  // An empty key and a text of 5000 bytes are refused by the call itself, even inside a room.
  EXPECT_FALSE(runner->SetLocalProperty("", int32_t{1}));
  EXPECT_FALSE(runner->SetLocalProperty("big", std::string(5000, 'x')));
}

TEST_F(MatchmakingTest, PropertySetWhileTheJoinIsOnItsWayIsNotLost) {
  InRoom("Demon", "r");
  Peer& runner = Connected("Runner");
  ASSERT_TRUE(runner->JoinRoom("r"));
  // The join request has already left without this property and the client is not yet in the room,
  // so the value has to be kept and passed on later.
  ASSERT_TRUE(runner->SetLocalProperty("IsPlayerReady", true));
  // Two frames are enough for a join elsewhere; the third gives the late property time to come
  // back from the relay.
  Frames(3);
  ASSERT_TRUE(runner->InRoom());
  ASSERT_NE(runner->LocalPlayer().Find("IsPlayerReady"), nullptr);
  EXPECT_EQ(Text(*runner->LocalPlayer().Find("IsPlayerReady")), "true");
}

TEST_F(MatchmakingTest, MasterPassesToTheLowestRemainingActor) {
  Peer& a = InRoom("A", "r", 4);
  Peer& b = InRoom("B", "r");
  Peer& c = InRoom("C", "r");
  ASSERT_TRUE(a->IsMasterClient());

  // With false the player gives up its place at once; with true it would stay in the room as
  // inactive, as the time-to-live test shows.
  ASSERT_TRUE(a->LeaveRoom(false));
  // The client counts itself out before the relay has answered; the "left room" report follows in
  // the next frames.
  EXPECT_FALSE(a->InRoom());
  Frames(2);
  EXPECT_EQ(a.recorder.Take(), (Lines{"left room", "master"}));
  // The departure is reported before the new master. B entered before C, so B is expected to hold
  // the lower actor number.
  EXPECT_EQ(b.recorder.Take(), (Lines{"left A", "master is B"}));
  EXPECT_EQ(c.recorder.Take(), (Lines{"left A", "master is B"}));
  EXPECT_TRUE(b->IsMasterClient());
  EXPECT_FALSE(c->IsMasterClient());

  // The master's process ends without leaving: its link closes and C takes over.
  b.client.reset();
  Frames(2);
  EXPECT_EQ(c.recorder.Take(), (Lines{"left B", "master is C"}));
  EXPECT_TRUE(c->IsMasterClient());
}

TEST_F(MatchmakingTest, SilentPlayerLeavesAfterTheTimeOutAndHearsWhy) {
  Peer& a = InRoom("A", "r");
  Peer& b = InRoom("B", "r");
  // Taking the client out of its peer makes Frames skip it while the object lives on. Nobody owns
  // it until the reset below, so the checks in between use EXPECT, which does not leave the test
  // early.
  relay::Client* silent = b.client.release();  // stops calling Service
  Frames(44);  // 704 ms: within the relay's time-out even counting B's last keep-alive gap
  EXPECT_TRUE(a.recorder.Take().empty());
  // Together 74 frames, or 1184 ms, which is past the limit of 1000.
  Frames(30);
  EXPECT_EQ(a.recorder.Take(), (Lines{"left B"}));
  b.client.reset(silent);
  b->Service();
  // The client was silent for longer than its own limit too, yet it reports the cause sent by the
  // relay.
  EXPECT_EQ(b.recorder.Take(), (Lines{"disconnected: server time-out"}));
}

TEST_F(MatchmakingTest, RoomListShowsListedRoomsInCreationOrder) {
  Peer& watcher = Connected("Watcher");
  ASSERT_TRUE(watcher->JoinLobby());
  Frames(2);
  // An empty list is still reported and gives the bare word "rooms".
  EXPECT_EQ(watcher.recorder.Take(), (Lines{"joined lobby", "rooms"}));

  Peer& a = InRoom("A", "first");
  Peer& hidden = Connected("Hidden");
  relay::RoomOptions invisible;
  invisible.is_visible = false;
  ASSERT_TRUE(hidden->CreateRoom("hidden", invisible));
  Peer& c = InRoom("C", "third", 3);
  Frames(2);
  // One update for each listed room, and none for the hidden one. InRoom does not clear these
  // lines because the watcher is in no room.
  EXPECT_EQ(watcher.recorder.Take(), (Lines{"rooms first(1/2)", "rooms third(1/3)"}));
  ASSERT_EQ(watcher->RoomList().size(), 2u);
  EXPECT_EQ(watcher->RoomList()[0].name, "first");
  EXPECT_EQ(watcher->RoomList()[1].name, "third");
  EXPECT_EQ(watcher->RoomList()[1].max_players, 3);

  // A full room and a closed room leave the list; a room that frees a slot comes back in order.
  InRoom("B", "first");
  ASSERT_TRUE(c->SetRoomOpen(false));
  Frames(2);
  // The first room vanished because B filled it to 2 of 2, the third because it was closed.
  EXPECT_EQ(watcher.recorder.Take(), (Lines{"rooms first(removed)", "rooms third(removed)"}));
  EXPECT_TRUE(watcher->RoomList().empty());
  ASSERT_TRUE(c->SetRoomOpen(true));
  Frames(2);
  ASSERT_TRUE(a->LeaveRoom(false));
  Frames(2);
  // Updates follow the order of the changes, so the third room comes back first; the stored list
  // still puts the first room in front, by creation.
  EXPECT_EQ(watcher.recorder.Take(), (Lines{"rooms third(1/3)", "rooms first(1/2)"}));
  ASSERT_EQ(watcher->RoomList().size(), 2u);
  EXPECT_EQ(watcher->RoomList()[0].name, "first");

  // A second watcher gets the whole list at once; a removed room is reported once.
  Peer& late = Connected("Late");
  ASSERT_TRUE(late->JoinLobby());
  // The lobby join went out just before this link closes, so the late watcher gets the full list
  // with the third room and then its removal.
  c.client.reset();
  Frames(2);
  EXPECT_EQ(late.recorder.Take(), (Lines{"joined lobby", "rooms first(1/2) third(1/3)", "rooms third(removed)"}));
  ASSERT_TRUE(late->LeaveLobby());
  Frames(2);
  EXPECT_EQ(late.recorder.Take(), (Lines{"left lobby"}));
  EXPECT_TRUE(late->RoomList().empty());
}

TEST_F(MatchmakingTest, InactivePlayerKeepsItsSlotForTheTimeToLive) {
  // Created by hand rather than through InRoom, which has no parameter for the time-to-live.
  Peer& a = Connected("A");
  relay::RoomOptions options;
  options.max_players = 2;
  options.player_ttl_ms = 500;
  ASSERT_TRUE(a->CreateRoom("r", options));
  Frames(2);
  Peer& b = InRoom("B", "r");
  ASSERT_TRUE(b->LeaveRoom(true));
  Frames(2);
  EXPECT_EQ(a.recorder.Take(), (Lines{"left B (inactive)"}));
  Peer& c = Connected("C");
  ASSERT_TRUE(c->JoinRoom("r"));
  Frames(2);
  // Only A is active, but B's kept place still counts towards the limit of two. About 100 ms have
  // passed since B left, well within the 500.
  EXPECT_EQ(c.recorder.Take(), (Lines{"join failed 4 room is full"}));
  // 40 frames are 640 ms, so the 500 ms are over even without counting the earlier frames.
  Frames(40);  // past the time-to-live
  ASSERT_TRUE(c->JoinRoom("r"));
  Frames(2);
  EXPECT_TRUE(c->InRoom());
}

}  // namespace
}  // namespace relay_test
