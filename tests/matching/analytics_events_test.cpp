// The analytics events a found match raises, as the backend stores them: one
// "MatchingCharacter" with the side's name in "racesType", and one "EquipCard" with the
// captured deck in card1 ... card12 (0 past its end). The match here is the training fallback
// of a search that finds nobody, reached through the overlay.
#include "client/data/card_meta_data.h"
#include "client/data/character_meta_data.h"
#include "client/data/config_meta_data.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/net/backend/network_analytics.h"
#include "client/net/relay/network_relay_manager.h"
#include "services/backend/sqlite_store.h"
#include "tests/net/backend/backend_client_fixture.h"

namespace {

using be_test::BackendClientTest;

class AnalyticsEventsTest : public BackendClientTest {};

TEST_F(AnalyticsEventsTest, AFoundMatchSendsTheSideAndTheDeckInOneEventEach) {
  NetworkRelayManager::Register();  // no relay address: only the fallback can end the search
  engine::SceneManager::Get().Register("SceneTraining", [] { engine::GameObject::Create("SceneTraining"); });
  Start();
  ASSERT_TRUE(Until([] { return FacadeManager::NetAnalytics && FacadeManager::NetAnalytics->CheckDone(); }));
  ASSERT_TRUE(FacadeManager::NetAnalytics->IsAvailable());
  const LoginPacket record = SignIn("analytics-overlay");
  ASSERT_TRUE(CreateUserDB(record));
  AccountData& account = DataFacade::Account();
  const CharacterData* demon = FacadeManager::Meta->Character->GetFirstInfluenceTypeCharacter(RacesType::Demon);
  ASSERT_NE(demon, nullptr);
  account.SelectCharacter(*demon);
  const std::vector<int64_t> theme = FacadeManager::Meta->Card->GetMyThemaCardIDs(demon->thema);
  const std::vector<int64_t> deck(theme.begin(), theme.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(10, theme.size())));
  ASSERT_EQ(deck.size(), 10u) << "a deck two cards short of full";
  account.character.cardIds = deck;

  LobbyMatchingPresenter* overlay = LobbyMatchingPresenter::Create();
  ASSERT_NE(overlay, nullptr);
  overlay->Init();
  Step(2);
  overlay->ShowMatchingUI();
  const int timer = FacadeManager::Meta->Config->GetInt("AUTO_MATCHING_AI_TIMER");
  Step(static_cast<int>((timer + 2) * 60));
  ASSERT_TRUE(NetworkRelayManager::Instance()->IsAIAutoMatch) << "the training fallback";

  backend_server::SqliteStore store(server_->Database().string());
  ASSERT_TRUE(Until([&] { return store.EventCount("EquipCard") >= 1 && store.EventCount("MatchingCharacter") >= 1; }))
      << "the events reach the service";
  Step(30);
  const auto sides = store.EventParams("MatchingCharacter");
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_EQ(sides[0], backend::Json({{"racesType", "Demon"}}));
  const auto decks = store.EventParams("EquipCard");
  ASSERT_EQ(decks.size(), 1u) << "one event for the whole deck";
  ASSERT_EQ(decks[0].size(), 12u);
  for (int i = 1; i <= 12; ++i) {
    const std::string key = "card" + std::to_string(i);
    ASSERT_TRUE(decks[0].contains(key)) << key;
    EXPECT_EQ(decks[0][key].get<int64_t>(), i <= 10 ? deck[static_cast<size_t>(i - 1)] : 0) << key;
  }
}

}  // namespace
