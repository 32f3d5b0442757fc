// Matchmaking through the relay client manager on the in-process relay: who meets whom, the
// room list choice, what a leaving player does to each state, the state handler's calls, and
// the bounded retry of a failed room creation.
#include <gtest/gtest.h>

#include "client/data/matching_data.h"
#include "client/framework/data_facade.h"
#include "client/framework/stubs/popup_lobby.h"
#include "client/net/relay/network_relay_extensions.h"
#include "platform/engine/scene_manager.h"
#include "tests/net/relay/relay_net_fixture.h"

namespace {

using net_test::RelayNetTest;

// Drives several relay managers, each with its own nickname and side, through searching, meeting,
// leaving and loading inside one process. The usual path is to create managers, start their
// searches, advance frames until a state is reached or a fixed count has passed, then compare
// states, rooms or recorded calls. Order matters, because a room created earlier is found earlier,
// and the matching record, the rating reader, the scene manager and the popup text are shared by
// all managers. The two parameterized suites begin from a pair that has already met and move one
// side into the state under test.
class MatchmakingTest : public RelayNetTest {};

TEST_F(MatchmakingTest, DemonAndRunnerMeetInTheDemonsRoom) {
  NetworkRelayManager* demon = NewManager("demon", RacesType::Demon);
  NetworkRelayManager* runner = NewManager("runner", RacesType::Runner);
  std::vector<StateMatchType> seen;
  auto sub = demon->StateMatch.Subscribe([&](const StateMatchType& s) { seen.push_back(s); });
  // The reader is a static hook, so both managers use it. Id 10200101 scores 1200 and any other id
  // 900, which lets the checks below tell the two sides apart.
  NetworkRelayManager::ratingScoreReader = [](int64_t id) -> std::optional<int32_t> {
    return id == 10200101 ? std::optional<int32_t>(1200) : std::optional<int32_t>(900);
  };
  Search(demon);
  Search(runner);
  ASSERT_TRUE(RunUntil([&] {
    return demon->State() == StateMatchType::SuccessMatching && runner->State() == StateMatchType::SuccessMatching;
  }));
  sub.Dispose();
  // The hook outlives this test, so it is cleared before another test can pick up these scores.
  NetworkRelayManager::ratingScoreReader = nullptr;
  // Exact equality also fixes the order and rules out extra states: a detour through ReConnect,
  // for instance, would fail here.
  EXPECT_EQ(seen, (std::vector<StateMatchType>{StateMatchType::None, StateMatchType::Connect,
                                               StateMatchType::WaitMasterServer, StateMatchType::Wait,
                                               StateMatchType::JoinedRoom, StateMatchType::SuccessMatching}));
  EXPECT_TRUE(demon->IsMasterClient());
  EXPECT_FALSE(runner->IsMasterClient());
  EXPECT_EQ(demon->PlayerCount(), 2u);
  const relay::Room* room = runner->Client()->CurrentRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->max_players, 2);
  EXPECT_EQ(room->player_ttl_ms, 10000u);
  // rfind with position 0 can match only at the start, so a result of 0 means the name begins with
  // this prefix.
  EXPECT_EQ(room->name.rfind("room_demon_", 0), 0u);
  demon->SetRatingScore();  // both managers share this process's record; take the Demon's view
  EXPECT_EQ(DataFacade::Matching().otherRatingScore, 900) << "the rating scores of both sides";
  EXPECT_EQ(DataFacade::Matching().myRatingScore, 1200);
}

TEST_F(MatchmakingTest, PlayersOfOneSideNeverMeet) {
  // The side's number goes into the nicknames, so the second round does not reuse the names of the
  // first.
  for (RacesType side : {RacesType::Demon, RacesType::Runner}) {
    NetworkRelayManager* a = NewManager("a" + std::to_string(int(side)), side);
    NetworkRelayManager* b = NewManager("b" + std::to_string(int(side)), side);
    Search(a);
    Search(b);
    // That something never happens can't be waited for with a condition, so a fixed, generous
    // number of frames is run instead.
    Frames(300);
    // Demons wait inside rooms they created, while Runners stay in the lobby until there is a room
    // to join.
    const StateMatchType waiting = side == RacesType::Demon ? StateMatchType::JoinedRoom : StateMatchType::JoinedLobby;
    EXPECT_EQ(a->State(), waiting);
    EXPECT_EQ(b->State(), waiting);
    // Both must be gone before the next round, or the waiting Demons' rooms would be there for the
    // Runners to join.
    a->CancelMatching();
    b->CancelMatching();
    Frames(3);
  }
}

TEST_F(MatchmakingTest, RunnerTakesTheFirstRoomWithAFreePlace) {
  NetworkRelayManager* d1 = NewManager("d1", RacesType::Demon);
  NetworkRelayManager* r1 = NewManager("r1", RacesType::Runner);
  NetworkRelayManager* d2 = NewManager("d2", RacesType::Demon);
  NetworkRelayManager* d3 = NewManager("d3", RacesType::Demon);
  Search(d1);
  // The frames between searches let one Demon's room exist before the next search starts, which
  // fixes the order of the room list.
  Frames(10);
  Search(r1);
  // A room holds two players, so once r1 has matched, d1's room has no place left for r2.
  ASSERT_TRUE(RunUntil([&] { return r1->State() == StateMatchType::SuccessMatching; }));
  Search(d2);
  Frames(10);
  Search(d3);
  Frames(10);
  NetworkRelayManager* r2 = NewManager("r2", RacesType::Runner);
  Search(r2);
  ASSERT_TRUE(RunUntil([&] { return r2->State() == StateMatchType::SuccessMatching; }));
  EXPECT_EQ(r2->Client()->CurrentRoom()->name.rfind("room_d2_", 0), 0u) << "d1's room is full; d2's came before d3's";
  // d3 still waits alone, so r2 took d2's room without disturbing the later one.
  EXPECT_EQ(d3->State(), StateMatchType::JoinedRoom);
}

TEST_F(MatchmakingTest, MatchingOutsideNoneChangesNothing) {
  NetworkRelayManager* demon = NewManager("demon", RacesType::Demon);
  Search(demon);
  Frames(30);
  ASSERT_EQ(demon->State(), StateMatchType::JoinedRoom);
  // The name is kept because the state alone could not show a move: leaving and creating a new
  // room would end in JoinedRoom too.
  const std::string room = demon->Client()->CurrentRoom()->name;
  Search(demon);
  Frames(30);
  EXPECT_EQ(demon->State(), StateMatchType::JoinedRoom);
  EXPECT_EQ(demon->Client()->CurrentRoom()->name, room);
  // Disconnect passes through Disconnected within the frame: the handler sees only None.
  demon->Disconnect();
  EXPECT_EQ(demon->State(), StateMatchType::None);
}

// One row: the state forced on the staying side, which side stays, and the state it must reach
// once the opponent has gone.
struct LeaveCase {
  const char* name;
  StateMatchType before;
  RacesType stays;
  StateMatchType after;
};

// The fixture base is already a gtest test class, so WithParamInterface adds GetParam without a
// second test base, which TestWithParam would bring in.
class LeaveTest : public RelayNetTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, OpponentLeaving) {
  const LeaveCase& c = GetParam();
  auto [demon, runner] = Matched();
  NetworkRelayManager* stays = c.stays == RacesType::Demon ? demon : runner;
  NetworkRelayManager* leaves = c.stays == RacesType::Demon ? runner : demon;
  // The state is set directly, so a row can begin in LoadScene or PlayGame without loading a
  // match.
  stays->SetState(c.before);
  leaves->CancelMatching();  // leaves the room and signs out, so it searches no more
  // Either sign ends the wait. A Demon in JoinedRoom keeps its state, so only the player count
  // shows the departure; a Runner may have left the room itself, so its state change counts as
  // well.
  ASSERT_TRUE(RunUntil([&] { return stays->PlayerCount() == 1 || stays->State() != c.before; }, 60));
  Frames(2);
  EXPECT_EQ(stays->State(), c.after);
}

// The expected result depends on progress: before loading the player goes back to waiting, during
// loading the match fails, and during play it ends as GameOut. The lambda turns the row name into
// the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, LeaveTest,
    ::testing::Values(LeaveCase{"LoadScene", StateMatchType::LoadScene, RacesType::Runner, StateMatchType::LoadFail},
                      LeaveCase{"StartGame", StateMatchType::StartGame, RacesType::Demon, StateMatchType::LoadFail},
                      LeaveCase{"PlayGame", StateMatchType::PlayGame, RacesType::Runner, StateMatchType::GameOut},
                      LeaveCase{"DemonInRoom", StateMatchType::JoinedRoom, RacesType::Demon, StateMatchType::JoinedRoom},
                      // A Runner alone in a room leaves it and searches again.
                      LeaveCase{"RunnerInRoom", StateMatchType::JoinedRoom, RacesType::Runner, StateMatchType::JoinedLobby},
                      // Matched, then the opponent leaves before the match loads: back to waiting.
                      LeaveCase{"DemonMatched", StateMatchType::SuccessMatching, RacesType::Demon, StateMatchType::JoinedRoom},
                      LeaveCase{"RunnerMatched", StateMatchType::SuccessMatching, RacesType::Runner,
                                StateMatchType::JoinedLobby}),
    [](const auto& row) { return std::string(row.param.name); });

// What the state handler sends, as the receivers on both clients hear it.
struct HandlerCase {
  const char* name;
  StateMatchType state;
  bool onMaster;
  bool training;
  // Used by the GameOut rows alone; the others pass None.
  GameOutCause cause;
  // Expected call names in order of arrival; an empty list means that client must hear nothing.
  std::vector<std::string> heardByMaster, heardByOther;
};

class StateHandlerTest : public RelayNetTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(StateHandlerTest, Calls) {
  const HandlerCase& c = GetParam();
  auto [demon, runner] = Matched();
  std::vector<std::string> master, other;
  // Declared after the two lists, so the tokens are destroyed before the vectors their receivers
  // write to.
  std::vector<relay::ReceiverToken> tokens;
  for (const char* name : {"StartInGame", "CloseInGame", "NetVictoryInGame"}) {
    // Both clients listen for the same three names, so a call that reaches the wrong side, or
    // arrives twice, shows up in the comparison.
    tokens.push_back(demon->Client()->RegisterReceiver(name, [&master](const relay::RpcCall& call) { master.push_back(call.name); }));
    tokens.push_back(runner->Client()->RegisterReceiver(name, [&other](const relay::RpcCall& call) { other.push_back(call.name); }));
  }
  // The text is static and may remain from an earlier case; clearing it makes the LoadFail check
  // prove that this case set it.
  PopupLobby::ERROR_MSG.clear();
  NetworkRelayManager* acting = c.onMaster ? demon : runner;
  acting->IsTraining = c.training;
  // GameOut takes a cause along with the state, so it has its own entry point; the other states
  // are set directly.
  if (c.state == StateMatchType::GameOut) acting->GameOut(c.cause);
  else acting->SetState(c.state);
  // Gives calls time to arrive, which matters most for the rows that expect none.
  Frames(10);
  EXPECT_EQ(master, c.heardByMaster);
  EXPECT_EQ(other, c.heardByOther);
  if (c.state == StateMatchType::LoadFail) {
    EXPECT_EQ(PopupLobby::ERROR_MSG, "MSG_NETWORK_GAME_CANCLE");
  }
  // EndGame does not last: the handler carries the manager on to None, ready for a new search.
  if (c.state == StateMatchType::EndGame) {
    EXPECT_EQ(acting->State(), StateMatchType::None);
  }
}

using V = std::vector<std::string>;
// Where a call is sent, the sender hears it too, so both lists match. StartGame sends from the
// master alone, and leaving in training gives CloseInGame where giving up a real match gives
// NetVictoryInGame.
INSTANTIATE_TEST_SUITE_P(
    States, StateHandlerTest,
    ::testing::Values(
        HandlerCase{"StartOnMaster", StateMatchType::StartGame, true, false, GameOutCause::None, V{"StartInGame"}, V{"StartInGame"}},
        HandlerCase{"StartOnOther", StateMatchType::StartGame, false, false, GameOutCause::None, V{}, V{}},
        HandlerCase{"LoadFail", StateMatchType::LoadFail, false, false, GameOutCause::None, V{"CloseInGame"}, V{"CloseInGame"}},
        HandlerCase{"GiveUp", StateMatchType::GameOut, false, false, GameOutCause::Leave, V{"NetVictoryInGame"},
                    V{"NetVictoryInGame"}},
        HandlerCase{"LeaveTraining", StateMatchType::GameOut, true, true, GameOutCause::Leave, V{"CloseInGame"}, V{"CloseInGame"}},
        // Decided locally: nothing goes to the opponent.
        HandlerCase{"Watchdog", StateMatchType::GameOut, true, false, GameOutCause::Watchdog, V{}, V{}},
        HandlerCase{"EndGame", StateMatchType::EndGame, true, false, GameOutCause::None, V{}, V{}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MatchmakingTest, FailedRoomCreationIsRetriedUntilItWorks) {
  // Two Demons of one nickname in one frame ask for the same room name; the second is refused.
  NetworkRelayManager* a = NewManager("twin", RacesType::Demon);
  NetworkRelayManager* b = NewManager("twin", RacesType::Demon);
  // Only b is watched, because a searches first and gets the name; b is the one that must pass
  // through ReConnect.
  std::vector<StateMatchType> seen;
  auto sub = b->StateMatch.Subscribe([&](const StateMatchType& s) { seen.push_back(s); });
  Search(a);
  Search(b);
  ASSERT_TRUE(RunUntil([&] { return a->State() == StateMatchType::JoinedRoom && b->State() == StateMatchType::JoinedRoom; }));
  sub.Dispose();
  EXPECT_NE(std::find(seen.begin(), seen.end(), StateMatchType::ReConnect), seen.end());
  // Different names show that the retry asked for a new one instead of repeating the refused name.
  EXPECT_NE(a->Client()->CurrentRoom()->name, b->Client()->CurrentRoom()->name);
}

TEST_F(MatchmakingTest, LoadingTheMatchNeedsTwoPlayersAndOnlyTheMaster) {
  std::vector<std::string> loaded;
  auto& scenes = engine::SceneManager::Get();
  // The scene manager is process-wide, so registrations from other tests are dropped first.
  scenes.Reset();
  scenes.Register("SceneIngame", [&] { loaded.push_back("SceneIngame"); });
  NetworkRelayManager* demon = NewManager("demon", RacesType::Demon);
  Search(demon);
  Frames(30);
  demon->LoadGame("SceneIngame");
  Frames(3);
  EXPECT_TRUE(loaded.empty()) << "alone in the room";
  NetworkRelayManager* runner = NewManager("runner", RacesType::Runner);
  Search(runner);
  ASSERT_TRUE(RunUntil([&] { return runner->State() == StateMatchType::SuccessMatching; }));
  // The prefix separates the runner's synced load from the scene registered above, since both
  // write to the same list.
  runner->Client()->SetSceneLoader([&](const std::string& scene) { loaded.push_back("follower " + scene); });
  runner->LoadGame("SceneIngame");
  Frames(3);
  EXPECT_TRUE(loaded.empty()) << "the follower does not lead";
  demon->LoadGame("SceneIngame");
  Frames(10);
  EXPECT_EQ(loaded, (std::vector<std::string>{"follower SceneIngame", "SceneIngame"}))
      << "the master loads (at the frame's scene switch); the follower by sync";
  // Read through the runner's client, so the master's closing and hiding of the room must have
  // reached the other side as well.
  EXPECT_FALSE(runner->Client()->CurrentRoom()->is_open);
  EXPECT_FALSE(runner->Client()->CurrentRoom()->is_visible);
  // The registered loader refers to the local list, so it must be removed before that list goes
  // out of scope.
  scenes.Reset();
}

}  // namespace
