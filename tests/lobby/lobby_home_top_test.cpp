// The home page and the top bar over the real lobby: the account levels up from experience
// gained elsewhere (a match) when the lobby opens, and the top bar's counters follow the
// account's gold and dia as they change.
#include <gtest/gtest.h>

#include "client/data/level_meta_data.h"
#include "client/lobby/lobby_home_presenter.h"
#include "client/lobby/lobby_top_presenter.h"
#include "client/lobby/card_tile_texts.h"
#include "client/lobby/lobby_deck_model.h"
#include "client/lobby/lobby_view_util.h"
#include "client/framework/UI/widgets/gauge_slider_with_text.h"
#include "tests/lobby/lobby_fixture.h"
#include "tests/lobby/lobby_pointer_fixture.h"

namespace lobby_test {
namespace {

class LobbyHomeTopTest : public WithRefusingBackend<LobbyPointerTest> {
 protected:
  // The lobby opened again, as after a match.
  void ReopenLobby() {
    engine::SceneManager::Get().LoadSceneNow("SceneMain");
    Step(30);
  }
  std::string Gold() const { return Lobby()->Top->View->Info(LobbyTopView::TopInfoType::GOLD)->ValueText->GetText(); }
  std::string Dia() const { return Lobby()->Top->View->Info(LobbyTopView::TopInfoType::DIA)->ValueText->GetText(); }
  LobbyHomeView& Home() const { return *Lobby()->Home->View.Get(); }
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
  EXPECT_EQ(Lobby()->Top->View->AccountView->txt_Num->GetText(), std::to_string(level + 1));
}

TEST_P(LobbyHomeTopTest, TheTopBarFollowsGoldAndDiaAsTheyChange) {
  AccountData& account = DataFacade::Account();
  ASSERT_EQ(Gold(), "12,500");
  // A reward given by a popup, with no page shown again.
  account.AddCoin(1000, nullptr);
  account.AddDia(80, nullptr, true);
  Step(2);
  EXPECT_EQ(Gold(), "13,500");
  EXPECT_EQ(Dia(), "400");
  // A refused write takes the gold back, and the counter with it.
  backend_.refuseUser = true;
  account.AddCoin(500, nullptr);
  Step(2);
  EXPECT_EQ(Gold(), "13,500");
}

TEST_P(LobbyHomeTopTest, TheProfileAndOptionEntriesOpenTheirPopups) {
  Tap(Home().Profile.Get());
  Step(20);
  EXPECT_NE(Sub<PopupBase>(PopupStyle::SubLobbyProfile), nullptr);
  screen_.Render();
  screen_.Save("lobby_home_profile_" + Lang());
  FacadeManager::Flow->AllBackSubPopup();
  Step(5);
  Tap(Home().Option.Get());
  Step(20);
  EXPECT_NE(Sub<PopupBase>(PopupStyle::SubLobbyOption), nullptr);
}

TEST_P(LobbyHomeTopTest, TheHomePageFollowsTheDeckPagesCharacterAndRatesEveryCharacter) {
  AccountData& account = DataFacade::Account();
  int64_t total = 0, i = 0;
  for (const auto& c : account.Characters()) {
    const_cast<NetworkBE::CharacterDB&>(c).Score = static_cast<int32_t>(1000 * ++i);
    total += c.Score;
  }
  LobbyDeckModel& deck = *Lobby()->Deck();
  const int other = deck.SelectCharacterIndex() == 0 ? 2 : 0;
  deck.SetSelectCharacterIndex(other);
  Step(2);
  const CharacterData& row = *deck.CurrentCharacterRow();
  EXPECT_EQ(account.character.num, row.num) << "the account plays the character shown";
  EXPECT_EQ(account.character.cardIds.size(), deck.GetBattleCard().size());
  EXPECT_EQ(Home().TxT_CharacterName->GetText(), lobby_view::CharacterText(row.num, "NAME", row.name));
  EXPECT_EQ(Home().RatingText->GetText(), ThousandsText(total));
  EXPECT_EQ(Home().TxT_CharacrterRank->GetText(), ThousandsText(account.GetMyCharacterDB(row.num)->Score));
  screen_.Render();
  screen_.Save("lobby_home_other_" + Lang());
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyHomeTopTest, ::testing::Values(23, 10), LanguageName);

}  // namespace
}  // namespace lobby_test
