// Connection life: disconnect causes, stale reports of an earlier connection, delivery rules.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/relay/relay_fixture.h"

namespace relay_test {
namespace {

using Lines = std::vector<std::string>;

class ConnectionTest : public RelayFixture {};

TEST_F(ConnectionTest, EachDisconnectCauseIsReported) {
  struct Case {
    const char* name;
    // Runs while the peer is in its room; whatever it does must lead to exactly one report, the
    // expected line, with no "left room" before it.
    std::function<void(RelayFixture&, Peer&)> cause;
    const char* expected;
  };
  const Case cases[] = {
      {"client request", [](RelayFixture&, Peer& p) { p->Disconnect(); }, "disconnected: client request"},
      {"server time-out",
       [](RelayFixture& f, Peer& p) {
         // The client stays silent past the relay's time-out, then looks again.
         f.now_ += 1500;
         // The clock was moved by hand because Frames would also call Service and keep the client
         // alive. 1500 ms is past the relay's limit of 1000, and the tick lets it notice.
         f.relay_.Tick();
         // The client's own limit of 1000 ms has passed as well, so the waiting report from the
         // relay must win over the client's own check.
         p->Service();
       },
       "disconnected: server time-out"},
      {"client time-out",
       [](RelayFixture& f, Peer&) {
         f.relay_.SetStalled(true);
         // 70 frames of 16 ms are 1120 ms, just past the client's limit of 1000.
         f.Frames(70);
         // The stall is lifted again because the next case connects through the same relay.
         f.relay_.SetStalled(false);
       },
       "disconnected: client time-out"},
      {"server shut down", [](RelayFixture& f, Peer&) { f.relay_.Shutdown(); }, "disconnected: server shut down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer& p = InRoom(std::string("P-") + c.name, std::string("room-") + c.name);
    c.cause(*this, p);
    Frames(2);
    EXPECT_EQ(p.recorder.Take(), (Lines{c.expected}));
    EXPECT_FALSE(p->IsConnected());
    EXPECT_EQ(p->CurrentRoom(), nullptr);
    // Frames skips a peer without a client, while the entry itself stays in the fixture's list.
    p.client.reset();
  }
}

TEST_F(ConnectionTest, WrongApplicationIdIsRefused) {
  Peer& p = NewPeer("Intruder");
  ASSERT_TRUE(p->Connect("not-the-app", "Intruder"));
  Frames(2);
  // The link comes up first and the relay then refuses the id, hence the "connected" line before
  // the refusal.
  EXPECT_EQ(p.recorder.Take(), (Lines{"connected", "disconnected: invalid application id"}));
  // These three are turned down by the call itself, through its return value.
  EXPECT_FALSE(p->Connect("", "Intruder"));
  EXPECT_FALSE(p->Connect(kAppId, ""));
  EXPECT_FALSE(p->Connect(kAppId, std::string(65, 'n')));
}

TEST_F(ConnectionTest, ReportsOfAnEarlierConnectionNeverReachALaterOne) {
  Peer& p = Connected("P");
  ASSERT_TRUE(p->CreateRoom("old", {}));
  // The relay has answered, but before the next Service the game reconnects.
  p->Disconnect();
  ASSERT_TRUE(p->Connect(kAppId, "P"));
  Frames(2);
  // Neither "created room" nor "disconnected: client request" may show up, since both belong to
  // the connection that was given up.
  EXPECT_EQ(p.recorder.Take(), (Lines{"connected", "master"}));
  EXPECT_FALSE(p->InRoom());

  // The same from inside a report: what was queued behind it for the old link is dropped.
  struct Reconnect : relay::Callbacks {
    relay::Client* client = nullptr;
    // Makes the reconnect happen once, so a later room creation would not start another one.
    bool armed = true;
    void OnCreatedRoom() override {
      if (!armed) return;
      armed = false;
      client->Disconnect();
      client->Connect(kAppId, "P");
    }
  } reconnect;
  reconnect.client = p.client.get();
  p->AddCallbackTarget(&reconnect);
  ASSERT_TRUE(p->CreateRoom("another", {}));
  Frames(3);
  // A creation normally gives "created room" and then "joined room". The second is missing because
  // the reconnect happened while the first was being reported.
  EXPECT_EQ(p.recorder.Take(), (Lines{"created room", "connected", "master"}));
  EXPECT_FALSE(p->InRoom());
}

TEST_F(ConnectionTest, MessagesBehindAReconnectOnTheOldLinkAreNotProcessed) {
  Peer& a = InRoom("A", "r");
  Peer& b = InRoom("B", "r");
  auto token = a->RegisterReceiver("CloseInGame", [&](const relay::RpcCall&) {
    a->Disconnect();
    a->Connect(kAppId, "A");
  });
  ASSERT_TRUE(b->Rpc("CloseInGame", std::nullopt));
  relay_.Shutdown();  // A's old link now holds the call, then the relay's goodbye
  a->Service();
  Frames(2);
  // A "disconnected: server shut down" line here would mean that the old link was still being read
  // after the receiver had replaced it.
  EXPECT_EQ(a.recorder.Take(), (Lines{"connected", "master"}));
  EXPECT_TRUE(a->IsConnected());
}

TEST_F(ConnectionTest, ReportsComeOnlyFromServiceAndNeverNested) {
  Peer& p = NewPeer("P");
  struct Nested : relay::Callbacks {
    relay::Client* client = nullptr;
    int depth = 0, max_depth = 0;
    void OnConnected() override {
      ++depth;
      max_depth = std::max(max_depth, depth);
      client->Service();  // ignored
      --depth;
    }
    // Adds one for itself: run alone it gives 1, but run from inside OnConnected, where depth is
    // already 1, it would give 2 and fail the check below.
    void OnConnectedToMaster() override { max_depth = std::max(max_depth, depth + 1); }
  } nested;
  nested.client = p.client.get();
  p->AddCallbackTarget(&nested);
  ASSERT_TRUE(p->Connect(kAppId, "P"));
  EXPECT_TRUE(p.recorder.Take().empty());
  p->Service();
  p->Service();
  EXPECT_EQ(p.recorder.Take(), (Lines{"connected", "master"}));
  EXPECT_EQ(nested.max_depth, 1);

  // A target destroyed between frames is never called again.
  {
    relay::Callbacks gone;
    // The target dies at the closing brace without being removed first, and the disconnect that
    // follows produces a report that would reach it if it were still listed.
    p->AddCallbackTarget(&gone);
  }
  p->Disconnect();
  p->Service();
  EXPECT_EQ(p.recorder.Take(), (Lines{"disconnected: client request"}));
}

}  // namespace
}  // namespace relay_test
