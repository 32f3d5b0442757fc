// The home page and the top bar over the real lobby: the account levels up from experience
// gained elsewhere (a match) when the lobby opens, and the top bar's counters follow the
// account's gold and dia as they change.
#include <gtest/gtest.h>

#include "client/data/level_meta_data.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

class LobbyHomeTopTest : public LobbyPointerTest {
 protected:
  void SetUp() override {
    LobbyPointerTest::SetUp();
    DataFacade::Account().SetWriter(&backend_);
  }
  void TearDown() override {
    DataFacade::Account().SetWriter(nullptr);
    LobbyPointerTest::TearDown();
  }
  // The lobby opened again, as after a match.
  void ReopenLobby() {
    engine::SceneManager::Get().LoadSceneNow("SceneMain");
    Step(30);
  }
  RefusingBackend backend_;
};

TEST_P(LobbyHomeTopTest, TheLobbyLevelsTheAccountFromExperienceGainedInAMatch) {
  AccountData& account = DataFacade::Account();
  // Exactly what level 7 needs to reach 8, as a match's reward would leave it.
  const int32_t level = account.user().Level.Level;
  account.user().Level.Exp = 0;
  while (!FacadeManager::Meta->Level->CanAccountLevelUp()) account.user().Level.Exp += 10;
  const int64_t enough = account.user().Level.Exp;
  account.user().Level.Exp = enough - 10;
  ReopenLobby();
  EXPECT_EQ(account.user().Level.Level, level) << "ten short: no level-up";
  EXPECT_EQ(backend_.userWrites, 0);
  account.user().Level.Exp = enough;
  ReopenLobby();
  EXPECT_EQ(account.user().Level.Level, level + 1);
  EXPECT_EQ(backend_.userWrites, 1) << "the new level is written";
  EXPECT_EQ(Lobby()->Top->txt_Level->GetText(), std::to_string(level + 1));
}

TEST_P(LobbyHomeTopTest, TheTopBarFollowsGoldAndDiaAsTheyChange) {
  AccountData& account = DataFacade::Account();
  ASSERT_EQ(Lobby()->Top->txt_Gold->GetText(), "12,500");
  // A reward given by a popup, with no page shown again.
  account.AddCoin(1000, nullptr);
  account.AddDia(80, nullptr, true);
  Step(2);
  EXPECT_EQ(Lobby()->Top->txt_Gold->GetText(), "13,500");
  EXPECT_EQ(Lobby()->Top->txt_Dia->GetText(), "400");
  // A refused write takes the gold back, and the counter with it.
  backend_.refuseUser = true;
  account.AddCoin(500, nullptr);
  Step(2);
  EXPECT_EQ(Lobby()->Top->txt_Gold->GetText(), "13,500");
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyHomeTopTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
