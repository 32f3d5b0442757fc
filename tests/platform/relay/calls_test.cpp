// Remote calls and scene synchronisation through the in-process relay.
#include <gtest/gtest.h>

#include "platform/relay/network_view.h"
#include "tests/platform/relay/relay_fixture.h"

namespace relay_test {
namespace {

using Lines = std::vector<std::string>;

// Records "name(sender):argument" per call.
struct CallLog {
  Lines lines;
  // The returned function keeps a pointer to this log, so the log has to stay in place for as long
  // as the receiver can be called.
  relay::Receiver Receiver() {
    return [this](const relay::RpcCall& c) {
      lines.push_back(c.name + "(" + std::to_string(c.sender_actor_id) + "):" +
                      (c.argument ? *c.argument : "<none>"));
    };
  }
};

class CallsTest : public RelayFixture {};

TEST_F(CallsTest, OwnReceiverRunsInsideTheSendOthersGetCallsInOrderWithTheSenderStamp) {
  Peer& a = InRoom("A", "r");
  Peer& b = InRoom("B", "r");
  CallLog a_log, b_log;
  auto a_token = a->RegisterReceiver("UseCardResponse", a_log.Receiver());
  auto a_start = a->RegisterReceiver("StartInGame", a_log.Receiver());
  auto b_token = b->RegisterReceiver("UseCardResponse", b_log.Receiver());
  auto b_start = b->RegisterReceiver("StartInGame", b_log.Receiver());
  const std::string sa = std::to_string(a->LocalPlayer().actor_id);
  const std::string sb = std::to_string(b->LocalPlayer().actor_id);

  Lines expected;
  // The clock stands still during this loop, so all 200 calls fall in the same instant; the
  // fixture's limit of 1000 per second leaves room for such a burst.
  for (int i = 0; i < 200; ++i) {
    const std::string arg = "{\"cardId\":" + std::to_string(i) + "}";
    ASSERT_TRUE(a->Rpc("UseCardResponse", arg));
    expected.push_back("UseCardResponse(" + sa + "):" + arg);
    ASSERT_EQ(a_log.lines.size(), expected.size()) << "own receiver ran inside the send";
  }
  ASSERT_TRUE(a->Rpc("StartInGame", std::nullopt));
  expected.push_back("StartInGame(" + sa + "):<none>");
  EXPECT_TRUE(b_log.lines.empty()) << "others only from Service";
  Frames(2);
  EXPECT_EQ(a_log.lines, expected);
  EXPECT_EQ(b_log.lines, expected);

  // B's calls carry B's stamp for both.
  a_log.lines.clear();
  b_log.lines.clear();
  ASSERT_TRUE(b->Rpc("StartInGame", std::string("")));
  Frames(2);
  EXPECT_EQ(a_log.lines, (Lines{"StartInGame(" + sb + "):"}));
  EXPECT_EQ(b_log.lines, a_log.lines);
}

TEST_F(CallsTest, CallSentFromInsideAReceiverFollowsTheOneBeingReceived) {
  Peer& a = InRoom("A", "r");
  Peer& b = InRoom("B", "r");
  CallLog b_log;
  Lines a_order;
  // Rpc runs the sender's own receiver before it returns, so the nested send puts "run" between
  // the two lines written here.
  auto a_use = a->RegisterReceiver("UseCardResponse", [&](const relay::RpcCall&) {
    a_order.push_back("use begins");
    a->Rpc("PlayRunResponse", std::string("nested"));
    a_order.push_back("use ends");
  });
  auto a_run = a->RegisterReceiver("PlayRunResponse", [&](const relay::RpcCall&) { a_order.push_back("run"); });
  auto b_use = b->RegisterReceiver("UseCardResponse", b_log.Receiver());
  auto b_run = b->RegisterReceiver("PlayRunResponse", b_log.Receiver());
  ASSERT_TRUE(a->Rpc("UseCardResponse", std::string("outer")));
  EXPECT_EQ(a_order, (Lines{"use begins", "run", "use ends"}));
  Frames(2);
  const std::string sa = std::to_string(a->LocalPlayer().actor_id);
  // B must see "outer" first although A's nested call finished before the outer Rpc returned. If a
  // call were passed on only after the own receiver had run, this order would be reversed.
  EXPECT_EQ(b_log.lines, (Lines{"UseCardResponse(" + sa + "):outer", "PlayRunResponse(" + sa + "):nested"}));
}

TEST_F(CallsTest, OutsideARoomNothingRuns) {
  Peer& lone = Connected("Lone");
  CallLog log;
  auto token = lone->RegisterReceiver("SendPing", log.Receiver());
  EXPECT_FALSE(lone->Rpc("SendPing", std::string("{}")));
  // The view borrows the same client, so its call has to end the same way; the empty log and the
  // zero held count below cover both sends.
  relay::NetworkView view(lone.client.get());
  view.RPC("SendPing", relay::RpcTarget::All, std::string("{}"));
  Frames(2);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(lone->HeldCallCount(), 0u);
}

TEST_F(CallsTest, CallsWaitForTheirReceiverAndArriveInOrder) {
  Peer& a = InRoom("A", "r");
  Peer& b = InRoom("B", "r");
  CallLog b_log;
  auto other = b->RegisterReceiver("SendPing", b_log.Receiver());
  // A has no receiver for this name either, yet the send succeeds: the result tells whether the
  // call was sent, not whether someone handled it.
  for (const char* arg : {"1", "2", "3"}) ASSERT_TRUE(a->Rpc("InitInGame", std::string(arg)));
  ASSERT_TRUE(a->Rpc("SendPing", std::string("p")));
  Frames(3);  // B's match scene is still loading: no receiver for "InitInGame" yet
  const std::string sa = std::to_string(a->LocalPlayer().actor_id);
  // SendPing was sent last but arrives first, so a held call does not block calls of another name.
  EXPECT_EQ(b_log.lines, (Lines{"SendPing(" + sa + "):p"}));
  EXPECT_EQ(b->HeldCallCount(), 3u);

  auto init = b->RegisterReceiver("InitInGame", b_log.Receiver());
  EXPECT_EQ(b_log.lines.size(), 1u) << "held calls come from Service, not from the registration";
  // By now B has a receiver and three held calls. The new call must not overtake them, so one
  // frame has to deliver 1, 2, 3 and then 4.
  ASSERT_TRUE(a->Rpc("InitInGame", std::string("4")));
  Frames(1);
  EXPECT_EQ(b_log.lines, (Lines{"SendPing(" + sa + "):p", "InitInGame(" + sa + "):1", "InitInGame(" + sa + "):2",
                                "InitInGame(" + sa + "):3", "InitInGame(" + sa + "):4"}));
  EXPECT_EQ(b->HeldCallCount(), 0u);

  // An unregistered receiver holds calls again; leaving the room drops what is held.
  init.Reset();
  ASSERT_TRUE(a->Rpc("InitInGame", std::string("5")));
  Frames(2);
  EXPECT_EQ(b->HeldCallCount(), 1u);
  ASSERT_TRUE(b->LeaveRoom());
  // The count is read before the next frame: held calls go inside LeaveRoom itself, not when the
  // relay answers.
  EXPECT_EQ(b->HeldCallCount(), 0u);
  init = b->RegisterReceiver("InitInGame", b_log.Receiver());
  Frames(2);
  // Still the ping and calls 1 to 4; call 5 was dropped with the room and does not reach the new
  // receiver.
  EXPECT_EQ(b_log.lines.size(), 5u);
}

TEST_F(CallsTest, MasterSceneLoadReachesTheOthersAndLateJoiners) {
  Peer& master = InRoom("Master", "r", 3);
  Peer& follower = InRoom("Follower", "r");
  Lines loads;
  auto loader = [&](const std::string& who) {
    // The name is copied because the parameter refers to a temporary string that is gone before
    // the loader runs; the shared list is captured by reference and outlives the calls.
    return [&loads, who](const std::string& scene) { loads.push_back(who + " " + scene); };
  };
  master->SetSceneLoader(loader("master"));
  follower->SetSceneLoader(loader("follower"));
  follower->SetAutomaticallySyncScene(true);

  EXPECT_FALSE(follower->LoadScene("SceneIngame")) << "only the master loads for the room";
  ASSERT_TRUE(master->LoadScene("SceneIngame"));
  // No frame has run yet, so the master's own loader was called inside LoadScene; the follower's
  // waits for Service.
  EXPECT_EQ(loads, (Lines{"master SceneIngame"}));
  Frames(2);
  EXPECT_EQ(loads, (Lines{"master SceneIngame", "follower SceneIngame"}));

  Peer& late = Connected("Late");
  late->SetSceneLoader(loader("late"));
  // The loader and the sync flag are set before the join, because the scene to load arrives
  // together with the room.
  late->SetAutomaticallySyncScene(true);
  Peer& off = Connected("Off");
  off->SetSceneLoader(loader("off"));
  ASSERT_TRUE(late->JoinRoom("r"));
  Frames(2);
  EXPECT_EQ(late.recorder.Take(), (Lines{"joined room"}));
  EXPECT_EQ(loads.back(), "late SceneIngame");
  EXPECT_EQ(late->CurrentRoom()->scene, "SceneIngame");

  // Without automatic sync nothing loads.
  ASSERT_TRUE(off->CreateRoom("quiet", {}));
  Frames(2);
  Peer& other = InRoom("Other", "quiet");
  other->SetSceneLoader(loader("other"));
  const size_t before = loads.size();
  ASSERT_TRUE(off->LoadScene("SceneMain"));
  Frames(2);
  // The one extra line comes from the master's own loader. The other member has a loader too but
  // did not turn on automatic sync.
  EXPECT_EQ(loads.size(), before + 1);
  EXPECT_EQ(loads.back(), "off SceneMain");
}

}  // namespace
}  // namespace relay_test
