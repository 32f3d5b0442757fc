// The match screen as a player sees it, in both languages: the HUD and top bar mid-match, the
// castle card pick open, and its reveal. Saves screenshots/match_*.png.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "tests/match/flow/training_fixture.h"

namespace match_test {
namespace {

using testutil::Rgba;

class MatchScreenTest : public TrainingMatchTest {};

TEST_P(MatchScreenTest, HudAndTopBarMidMatch) {
  EnterTraining();
  Seconds(75);  // the AI has placed its first objects; the clock reads past a minute
  InGameUITopView* top = Match()->IngameUI()->TopView.Get();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->TimerText->GetText().substr(0, 2), "1:");
  EXPECT_EQ(top->NameText->GetText(), DataFacade::Matching().userNickname);
  screen_.Render();
  screen_.Save("match_hud_" + Lang());
  const Rgba bar = screen_.At(540, 1900);
  EXPECT_GT(screen_.CountNot(bar, 560, 1790, 760, 1880), 100) << "the clock's digits";
  EXPECT_GT(screen_.CountNot(bar, 340, 1790, 540, 1880), 50) << "the opponent's name";
}

TEST_P(MatchScreenTest, CastleCardPickAndReveal) {
  EnterTraining();
  Seconds(4);  // the start messages have gone
  CastleCardView* castle = Match()->IngameUI()->CastleView.Get();
  ASSERT_NE(castle, nullptr);
  ASSERT_EQ(castle->SelectHandCards.size(), 6u);
  castle->ShowUnchosen();
  Step(2);
  ASSERT_TRUE(castle->IsOpen());
  screen_.Render();
  screen_.Save("match_castle_pick_" + Lang());
  const Rgba dim = screen_.At(540, 200);
  EXPECT_GT(screen_.CountNot(dim, 100, 500, 980, 1350), 20000) << "six card backs on the panel";
  // The reveal: every card face up, the pick marked, the gain applied.
  const int credit = Main()->GetPlayerData(RacesType::Runner).credit;
  Match()->IngameUI()->OpenAccessHand(1, {5, 4, 0, 1, 2, 3}, false, false);
  Step(30);
  EXPECT_EQ(Main()->GetPlayerData(RacesType::Runner).credit, credit + 3) << "card 4 gives 3 credit";
  screen_.Render();
  screen_.Save("match_castle_reveal_" + Lang());
  const double wait = static_cast<double>(Main()->Charts().ConfigNumber("WAIT_OPEN_ACCESSHAND_TIME")) / 1000.0;
  Seconds(wait);
  EXPECT_FALSE(castle->IsOpen()) << "the panel closes after the reveal's wait";
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchScreenTest, ::testing::Values(Const::LANG_KOREAN, Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
