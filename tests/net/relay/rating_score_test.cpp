// The "rating_score" a search publishes comes from the player's character row on a real
// backend: the Score column of the selected character, and nothing when the row is missing.
#include "client/net/relay/network_relay_extensions.h"
#include "client/net/relay/network_relay_manager.h"
#include "services/relay/embedded/in_process_relay.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using be_test::BackendClientTest;

constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class RatingScoreTest : public BackendClientTest {
 protected:
  void SetUp() override {
    BackendClientTest::SetUp();
    NetworkRelayManager::Register();
    relay_server::Settings settings;
    settings.app_id = kAppId;
    relay_ = std::make_unique<relay::InProcessRelay>(settings, [] { return int64_t{1000}; });
    NetworkRelayManager::endpoint.app_id = kAppId;
  }
  void TearDown() override {
    NetworkRelayManager::endpoint = {};
    NetworkRelayManager::ratingScoreReader = nullptr;
    BackendClientTest::TearDown();
    relay_.reset();
  }
  // A relay manager of its own on the in-process relay, searching as the Demon with `characterId`.
  NetworkRelayManager* Search(int64_t characterId) {
    engine::GameObject* holder = engine::GameObject::Create("relay.searcher");
    auto* m = holder->AddComponent<NetworkRelayManager>();
    m->UseClient(std::make_unique<relay::Client>(relay_->MakeTransport()));
    m->Init();
    m->Matching("scorer", RacesType::Demon, characterId, nullptr);
    EXPECT_TRUE(Until([m] { return m->State() == StateMatchType::JoinedRoom; }));
    return m;
  }
  std::unique_ptr<relay::InProcessRelay> relay_;
};

TEST_F(RatingScoreTest, TheSelectedCharactersScoreFromTheBackend) {
  Start();
  const LoginPacket record = SignIn("rating-score");
  ASSERT_TRUE(CreateUserDB(record));
  const int64_t id = DataFacade::Account().user().SelectCharacter;
  NetworkBE::CharacterDB row = *DataFacade::Account().GetMyCharacterDB(id);
  row.Score = 1234;
  std::optional<bool> written;
  BE().UpdateCharacterDB(row, [&](bool ok, const std::string&) { written = ok; });
  ASSERT_TRUE(Until([&] { return written.has_value(); }));
  ASSERT_TRUE(*written);

  NetworkRelayManager* m = Search(id);
  const relay::Player& me = m->Client()->LocalPlayer();
  ASSERT_NE(me.Find(NetworkRelayExtensions::kRatingScore), nullptr);
  EXPECT_EQ(NetworkRelayExtensions::GetRatingScore(me), 1234);
  m->CancelMatching();

  // A character the account has no row for: the property stays unset.
  NetworkRelayManager* other = Search(99999999);
  EXPECT_EQ(other->Client()->LocalPlayer().Find(NetworkRelayExtensions::kRatingScore), nullptr);
}

}  // namespace
