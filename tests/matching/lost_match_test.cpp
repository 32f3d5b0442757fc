// A match found and then lost before it loads, on the relay's own room logic (in process):
// this client's overlay and relay manager against other players' relay managers. The opponent
// leaves while the versus screen shows; the search that follows must hear the relay again (a
// new opponent is taken to the versus screen) and keep its training fallback.
#include <gtest/gtest.h>

#include "client/data/config_meta_data.h"
#include "client/data/meta_data_manager.h"
#include "services/relay/embedded/in_process_relay.h"
#include "tests/matching/overlay_fixture.h"

namespace {

constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class LostMatchTest : public matching_test::OverlayTest {
 protected:
  void SetUp() override {
    // The relay stands before the client starts, so the client's relay manager connects to it.
    relay_server::Settings settings;
    settings.app_id = kAppId;
    relay_ = std::make_unique<relay::InProcessRelay>(settings, [this] { return NowMs(); });
    NetworkRelayManager::endpoint.app_id = kAppId;
    NetworkRelayManager::clientFactory = [this] { return std::make_unique<relay::Client>(relay_->MakeTransport(), Options()); };
    OverlayTest::SetUp();
    ASSERT_NE(Relay()->Client(), nullptr) << "this client's relay manager is on the relay";
  }
  void TearDown() override {
    NetworkRelayManager::clientFactory = nullptr;
    NetworkRelayManager::endpoint = {};
    OverlayTest::TearDown();
    relay_.reset();
  }
  int64_t NowMs() {
    if (engine_) lastMs_ = 1000 + static_cast<int64_t>(engine_->GetClockPtr()->MonotonicSeconds() * 1000.0 + 0.5);
    return lastMs_;
  }
  relay::ClientOptions Options() {
    relay::ClientOptions options;
    options.now_ms = [this] { return NowMs(); };
    return options;
  }
  // Another player: a relay manager of its own on the relay, searching as the Demon.
  NetworkRelayManager* Demon(const std::string& nick) {
    engine::GameObject* holder = engine::GameObject::Create("relay." + nick);
    holder->SetSurvivesSceneLoad(true);
    auto* m = holder->AddComponent<NetworkRelayManager>();
    RelayIdentity id;
    id.nickname = nick;
    id.races = RacesType::Demon;
    id.character = *FacadeManager::Meta->Character->GetFirstInfluenceTypeCharacter(RacesType::Demon);
    id.level = 1;
    m->identity = [id] { return id; };
    m->UseClient(std::make_unique<relay::Client>(relay_->MakeTransport(), Options()));
    m->Init();
    m->Matching(nick, RacesType::Demon, id.character.num, nullptr);
    EXPECT_TRUE(Until([m] { return m->State() == StateMatchType::JoinedRoom; })) << nick << " opens a room";
    return m;
  }
  template <class Done>
  bool Until(Done done, double seconds = 30) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    return done();
  }
  std::string AwayName() const { return overlay_->txt_AwayNickName ? overlay_->txt_AwayNickName->GetText() : ""; }
  // This Runner meets `demon`; the demon leaves while the versus screen shows.
  void FoundAndLost(NetworkRelayManager* demon) {
    overlay_->ShowMatchingUI();
    ASSERT_TRUE(Until([this] { return overlay_->isMatchSuccess; })) << "the first opponent is found";
    EXPECT_EQ(AwayName(), demon->NickName());
    Seconds(0.5);
    demon->CancelMatching();
    ASSERT_TRUE(Until([this] { return !overlay_->isMatchSuccess; }, 10)) << "the match is given up after the versus screen";
    EXPECT_TRUE(overlay_->IsTryMatching) << "back to searching";
    EXPECT_FALSE(Relay()->IsMatching);
  }

  std::unique_ptr<relay::InProcessRelay> relay_;
  int64_t lastMs_ = 1000;
};

TEST_F(LostMatchTest, AnOpponentLeavingTheVersusScreenIsReplacedByTheNextOneFound) {
  NetworkRelayManager* first = Demon("demon1");
  FoundAndLost(first);
  NetworkRelayManager* second = Demon("demon2");
  ASSERT_TRUE(Until([this] { return overlay_->isMatchSuccess; })) << "the renewed search hears the relay";
  EXPECT_EQ(AwayName(), "demon2") << "the new opponent on the versus screen";
  EXPECT_TRUE(Relay()->IsMatching);
  // The versus screen ends and the match goes on: the loading strip for the match scene.
  ASSERT_TRUE(Until([this] { return overlay_->isLoading; }, 10));
  EXPECT_EQ(second->State(), StateMatchType::SuccessMatching);
  EXPECT_FALSE(Relay()->IsAIAutoMatch);
}

TEST_F(LostMatchTest, AloneAfterTheLossTheTrainingOpponentComesAfterTheTimer) {
  FoundAndLost(Demon("demon1"));
  const int timer = FacadeManager::Meta->Config->GetInt("AUTO_MATCHING_AI_TIMER");
  ASSERT_GT(timer, 2);
  // Counted from the return to searching, which follows the 0.95 s opening of the window.
  Seconds(timer + 0.95 - 0.5);
  EXPECT_FALSE(Relay()->IsAIAutoMatch) << "not before the timer";
  ASSERT_TRUE(Until([this] { return Relay()->IsAIAutoMatch; }, 2)) << "the training fallback after the timer";
  EXPECT_TRUE(Relay()->IsTraining);
  EXPECT_FALSE(overlay_->isMatchSuccess);
  ASSERT_TRUE(Until([] { return engine::SceneManager::Get().ActiveScene() == "SceneTraining"; }, 10));
}

// Pressing play again after the loss restores the window of the search that is running: it is
// a real search, which the fallback ends.
TEST_F(LostMatchTest, PlayAgainAfterTheLossRestoresTheRunningSearch) {
  FoundAndLost(Demon("demon1"));
  Seconds(1.2);  // the window opens again
  overlay_->OnClickMinimum(true);
  Seconds(0.6);
  ASSERT_TRUE(overlay_->isMinimumState);
  overlay_->ShowMatchingUI();
  Seconds(0.6);
  EXPECT_FALSE(overlay_->isMinimumState);
  NetworkRelayManager* second = Demon("demon2");
  ASSERT_TRUE(Until([this] { return overlay_->isMatchSuccess; }));
  EXPECT_EQ(AwayName(), second->NickName());
}

}  // namespace
