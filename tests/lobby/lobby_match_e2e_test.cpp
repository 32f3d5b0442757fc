// From the lobby into a match through its real pages, charts, relay manager and matchmaking
// overlay (no relay address, so a search cannot sign in): Training loads the training scene with
// the battle deck, Play searches and falls back to a training match after
// "AUTO_MATCHING_AI_TIMER", and the first Play of a side writes the tutorial flag and then loads
// the tutorial (or, when the write is refused, stays).
#include <gtest/gtest.h>

#include "client/data/small_meta_data.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_match_start.h"
#include "client/matching/lobby_matching_presenter.h"
#include "client/net/relay/network_relay_manager.h"
#include "client/shop/random_box_link.h"
#include "client/tutorial/tutorial_start.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

class LobbyMatchTest : public WithRefusingBackend<LobbyScreenTest> {
 protected:
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
  LobbyMatchingPresenter* Overlay() const { return LobbyMatchingPresenter::instance.Get(); }
  NetworkRelayManager* Relay() const { return NetworkRelayManager::Instance(); }
  void TutorialsDone() {
    DataFacade::Account().user().CheckFlag.TutorialRunner = true;
    DataFacade::Account().user().CheckFlag.TutorialDemon = true;
  }
  const std::string& Scene() const { return engine::SceneManager::Get().ActiveScene(); }
};

TEST_P(LobbyMatchTest, TrainingLoadsTheTrainingSceneWithTheBattleDeck) {
  TutorialsDone();
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  const std::vector<int64_t> deck = lobby->Deck()->GetBattleCard();
  ASSERT_EQ(deck.size(), 12u);
  ASSERT_NE(Overlay(), nullptr) << "the lobby brings up the overlay";
  lobby->GamePlay(true);
  EXPECT_TRUE(Overlay()->isLoading);
  Step(2);
  EXPECT_EQ(Scene(), "SceneTraining");
  const CharacterData& character = DataFacade::Account().character;
  EXPECT_EQ(character.num, 10100101);
  ASSERT_EQ(character.cardIds.size(), deck.size());
  for (size_t i = 0; i < deck.size(); ++i)
    EXPECT_EQ(character.cardIds[i], FacadeManager::Meta->Card->GetMyLevelCardID(deck[i]));
}

TEST_P(LobbyMatchTest, PlaySearchesThenFallsBackToTrainingAfterTheTimer) {
  TutorialsDone();
  ASSERT_NE(Overlay(), nullptr);
  Lobby()->GamePlay(false);
  Seconds(3);
  EXPECT_TRUE(Overlay()->IsTryMatching) << "Play starts the search";
  EXPECT_EQ(Scene(), "SceneMain");
  EXPECT_EQ(DataFacade::Account().character.cardIds.size(), 12u);
  const int timer = FacadeManager::Meta->Config->GetInt("AUTO_MATCHING_AI_TIMER");
  ASSERT_GT(timer, 3);
  Seconds(timer - 4);
  EXPECT_FALSE(Relay()->IsAIAutoMatch) << "not before the timer";
  EXPECT_EQ(Scene(), "SceneMain");
  Seconds(8);
  EXPECT_TRUE(Relay()->IsAIAutoMatch);
  EXPECT_TRUE(Relay()->IsTraining);
  EXPECT_EQ(Scene(), "SceneTraining");
}

TEST_P(LobbyMatchTest, PlayDuringTheOverlaysAnimationIsIgnored) {
  TutorialsDone();
  Overlay()->isAnimProgress = true;
  Lobby()->GamePlay(false);
  Seconds(1);
  EXPECT_FALSE(Overlay()->IsTryMatching);
  Overlay()->isAnimProgress = false;
}

TEST_P(LobbyMatchTest, FirstPlayOfASideWritesTheFlagThenStartsTheTutorial) {
  struct Case {
    bool refuse;
    const char* scene;
  } cases[] = {{false, "SceneTutorial"}, {true, "SceneMain"}};
  for (const auto& c : cases) {
    if (Scene() != "SceneMain") {
      engine::SceneManager::Get().LoadSceneNow("SceneMain");
      Step(30);
    }
    DataFacade::Account().user().CheckFlag.TutorialRunner = false;
    Relay()->IsSolo = false;
    backend_.refuseUser = c.refuse;
    const int writes = backend_.userWrites;
    Lobby()->GamePlay(false);
    Step(2);
    EXPECT_EQ(backend_.userWrites, writes + 1);
    EXPECT_FALSE(Overlay()->IsTryMatching) << "no search for the first match of a side";
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_EQ(DataFacade::Account().user().CheckFlag.TutorialRunner, !c.refuse);
    EXPECT_EQ(Relay()->IsSolo, !c.refuse) << "the tutorial is played alone";
    if (!c.refuse) {
      const auto tutorial = TutorialStart::Deck(*FacadeManager::Meta->Card, RacesType::Runner);
      ASSERT_FALSE(tutorial.empty());
      EXPECT_EQ(DataFacade::Account().character.cardIds.size(), tutorial.size());
    }
  }
}

TEST_P(LobbyMatchTest, OpeningABoxAddsItsRewardsAndAnUnknownBoxChangesNothing) {
  AccountData& account = DataFacade::Account();
  // Every Runner card owned, so each copy drawn lands as experience.
  for (const CardData* c : FacadeManager::Meta->Card->GetRacesAllCards(RacesType::Runner, false))
    if (!account.GetMyCardDB(c->num)) account.user().Cards.push_back(CardDB{c->num, LevelDB{1, 0}, 0});
  const int32_t gold = account.user().Inventory.Gold;
  int64_t copies = 0;
  for (const auto& c : account.user().Cards) copies += c.Level.Exp;
  // A free box opened the way the timed rewards open theirs: through the lobby.
  auto open = [](const std::string& name) {
    RandomBoxRequest request;
    request.sprite = "box_runner";
    request.open = [name](ShopPurchase::Done done) {
      return ShopPurchase(*FacadeManager::Meta, DataFacade::Account()).OpenBox(name, ThemaType::Ellie, PriceType::None, 0, {}, std::move(done));
    };
    return RandomBoxLink::Open(std::move(request));
  };
  EXPECT_EQ(open("NoSuchBox"), ShopPurchase::Result::NoBox);
  EXPECT_EQ(account.user().Inventory.Gold, gold);
  ASSERT_EQ(open("ShopBoxRunner"), ShopPurchase::Result::Done);
  // Gold from 150 to 250, and one experience point for each of the seven copies drawn.
  EXPECT_GE(account.user().Inventory.Gold, gold + 150);
  EXPECT_LE(account.user().Inventory.Gold, gold + 250);
  int64_t after = 0;
  for (const auto& c : account.user().Cards) after += c.Level.Exp;
  EXPECT_EQ(after, copies + 7);
}

INSTANTIATE_TEST_SUITE_P(English, LobbyMatchTest, ::testing::Values(10), LanguageName);

}  // namespace
}  // namespace lobby_test
