// From the lobby into a match through its real pages and charts: Training loads the training
// scene with the battle deck, Play opens the matchmaking overlay, and the first Play of a side
// writes the tutorial flag and then loads the tutorial (or, when the write is refused, stays).
#include <gtest/gtest.h>

#include "client/data/small_meta_data.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_match_start.h"
#include "client/tutorial/tutorial_start.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_screen_fixture.h"

namespace lobby_test {
namespace {

class LobbyMatchTest : public LobbyScreenTest {
 protected:
  void SetUp() override {
    LobbyScreenTest::SetUp();
    DataFacade::Account().SetWriter(&backend_);
    LobbyMatchingPresenter::SetLoadingState(InGameLoading::None);
  }
  void TearDown() override {
    LobbyMatchStart::showMatchingUI = nullptr;
    DataFacade::Account().SetWriter(nullptr);
    LobbyScreenTest::TearDown();
  }
  void TutorialsDone() {
    DataFacade::Account().user().CheckFlag.TutorialRunner = true;
    DataFacade::Account().user().CheckFlag.TutorialDemon = true;
  }
  const std::string& Scene() const { return engine::SceneManager::Get().ActiveScene(); }
  RefusingBackend backend_;
};

TEST_P(LobbyMatchTest, TrainingLoadsTheTrainingSceneWithTheBattleDeck) {
  TutorialsDone();
  PopupLobby* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  const std::vector<int64_t> deck = lobby->Deck()->GetBattleCard();
  ASSERT_EQ(deck.size(), 12u);
  lobby->GamePlay(true);
  EXPECT_EQ(LobbyMatchingPresenter::LoadingState().Value(), InGameLoading::Training);
  Step(2);
  EXPECT_EQ(Scene(), "SceneTraining");
  const CharacterData& character = DataFacade::Account().character;
  EXPECT_EQ(character.num, 10100101);
  ASSERT_EQ(character.cardIds.size(), deck.size());
  for (size_t i = 0; i < deck.size(); ++i)
    EXPECT_EQ(character.cardIds[i], FacadeManager::Meta->Card->GetMyLevelCardID(deck[i]));
}

TEST_P(LobbyMatchTest, PlayOpensTheMatchmakingOverlayAndStaysInTheLobby) {
  TutorialsDone();
  int searches = 0;
  LobbyMatchStart::showMatchingUI = [&] { ++searches; };
  Lobby()->GamePlay(false);
  Step(2);
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(Scene(), "SceneMain");
  EXPECT_EQ(DataFacade::Account().character.cardIds.size(), 12u);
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
    backend_.refuseUser = c.refuse;
    int searches = 0;
    LobbyMatchStart::showMatchingUI = [&] { ++searches; };
    const int writes = backend_.userWrites;
    Lobby()->GamePlay(false);
    Step(2);
    EXPECT_EQ(backend_.userWrites, writes + 1);
    EXPECT_EQ(searches, 0) << "no search for the first match of a side";
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_EQ(DataFacade::Account().user().CheckFlag.TutorialRunner, !c.refuse);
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
  EXPECT_FALSE(Lobby()->ShowRandomBox("NoSuchBox", "box", ThemaType::Ellie));
  EXPECT_EQ(account.user().Inventory.Gold, gold);
  ASSERT_TRUE(Lobby()->ShowRandomBox("ShopBoxRunner", "box_runner", ThemaType::Ellie));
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
