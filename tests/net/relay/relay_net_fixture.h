/*
 * Runs one in-process relay per test and connects managers to it, with the relay and each client
 * reading time from the same stepped clock, so timeouts and matching move on only when a test
 * steps frames. A test makes managers, starts their searches, then steps until a condition holds.
 * The relay and the managers must name the same app id, which SetUp puts in the shared static
 * endpoint and TearDown clears again.
 */
#pragma once
// Relay client managers on an in-process relay, driven by a stepped engine clock: each
// manager is a component with its own relay client and its own player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/net/relay/network_relay_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "services/relay/embedded/in_process_relay.h"
#include "tests/support/process_state.h"
#include "tests/support/temp_data_root.h"

namespace net_test {

inline constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class RelayNetTest : public TempDataRootTest {
 protected:
  void SetUp() override {
    TempDataRootTest::SetUp();
    clock_ = std::make_shared<engine::SteppedClock>();
    engine_ = std::make_unique<engine::Engine>(clock_);
    relay_server::Settings settings;
    settings.app_id = kAppId;
    // Read once here, so a test class that wants another timeout has to change playerTimeoutMs
    // before this SetUp runs.
    settings.player_timeout_ms = playerTimeoutMs;
    relay_ = std::make_unique<relay::InProcessRelay>(settings, [this] { return NowMs(); });
    NetworkRelayManager::endpoint.app_id = kAppId;
  }
  void TearDown() override {
    // Taken down in the reverse of the SetUp order. clock_ stays, because the relay's time
    // callback reads it through NowMs.
    engine_.reset();
    relay_.reset();
    NetworkRelayManager::endpoint = {};
    TempDataRootTest::TearDown();
  }

  // Engine time as whole milliseconds, counted from 1000 so that no time is 0. The added 0.5
  // rounds to the nearest: after one frame of 1/60 s, 16.67 becomes 17 and the result is 1017.
  int64_t NowMs() const { return 1000 + static_cast<int64_t>(clock_->MonotonicSeconds() * 1000.0 + 0.5); }

  // A characterId of 0 picks a default character for the side. The client must be given before
  // Init so that the manager runs on the in-process transport.
  NetworkRelayManager* NewManager(const std::string& nick, RacesType side, int64_t characterId = 0) {
    engine::GameObject* holder = engine::GameObject::Create("relay." + nick);
    holder->SetSurvivesSceneLoad(true);
    auto* m = holder->AddComponent<NetworkRelayManager>();
    RelayIdentity id;
    id.nickname = nick;
    id.races = side;
    id.character.num = characterId ? characterId : (side == RacesType::Runner ? 10100101 : 10200101);
    id.character.races = side;
    id.level = 2;
    m->identity = [id] { return id; };
    relay::ClientOptions options;
    options.now_ms = [this] { return NowMs(); };
    m->UseClient(std::make_unique<relay::Client>(relay_->MakeTransport(), options));
    m->Init();
    return m;
  }
  void Search(NetworkRelayManager* m) {
    const RelayIdentity id = m->Identity();
    m->Matching(id.nickname, id.races, id.character.num, nullptr);
  }
  void Frames(int n = 1, double dt = 1.0 / 60.0) { engine_->Step(n, dt); }
  // Tests the condition before each frame, so one that already holds costs no frame. The default
  // 600 frames are 10 seconds of engine time. done is called once more at the end, so it must not
  // have side effects.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames();
    return done();
  }
  // A Demon and a Runner in one room, both ready.
  std::pair<NetworkRelayManager*, NetworkRelayManager*> Matched() {
    NetworkRelayManager* demon = NewManager("demon", RacesType::Demon);
    NetworkRelayManager* runner = NewManager("runner", RacesType::Runner);
    Search(demon);
    Search(runner);
    // An EXPECT does not stop the test: the pair is returned even when the match was not reached.
    EXPECT_TRUE(RunUntil([&] {
      return demon->State() == StateMatchType::SuccessMatching && runner->State() == StateMatchType::SuccessMatching;
    }));
    return {demon, runner};
  }

  uint32_t playerTimeoutMs = 10000;
  test_support::ProcessStateScope fresh_;  // made before SetUp, gone after TearDown
  std::shared_ptr<engine::SteppedClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<relay::InProcessRelay> relay_;
};

}  // namespace net_test
