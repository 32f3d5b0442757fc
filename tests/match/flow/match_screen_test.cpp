// The match screen as a player sees it, in both languages: the HUD and top bar mid-match, the
// castle card pick open, and its reveal; the top bar's exit, its give-up question and a question
// answered after the decision. Saves screenshots/match_*.png.
#include <gtest/gtest.h>

#include "client/data/const.h"
#include "client/match/hud/castle_card_view.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/hud/in_game_ui_top_view.h"
#include "client/match/message/ingame_result_view.h"
#include "platform/engine/input/pointer_input.h"
#include "tests/match/flow/training_fixture.h"

namespace match_test {
namespace {

using testutil::Rgba;

class MatchScreenTest : public TrainingMatchTest {
 protected:
  // A press and release at the centre of `target`, through the pointer dispatch; false when a
  // touch there would hit something else (a dialog over it).
  bool Tap(engine::GameObject* target) {
    using engine::input::PointerEvent;
    engine::Vec3 corners[4];
    target->GetTransform().WorldCorners(corners);
    const engine::Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    bool inside = false;
    for (engine::GameObject* o = engine::input::PointerInput::RaycastCanvases(centre); o; o = o->Parent())
      inside |= o == target;
    if (!inside) return false;
    auto& in = engine::input::PointerInput::Get();
    in.Dispatch({PointerEvent::Down, 0, centre, t_});
    in.Dispatch({PointerEvent::Up, 0, centre, t_ + 0.05});
    t_ += 0.1;
    Step(2);
    return true;
  }
  PopupBase* Question() const { return Sub<PopupBase>(PopupStyle::SubIntroMessage); }
  engine::GameObject* QuestionButton(const char* name) const {
    PopupBase* q = Question();
    return q ? q->Owner()->FindDeep(name) : nullptr;
  }
  double t_ = 10;
};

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

TEST_P(MatchScreenTest, TheExitAsksBeforeGivingUpAndCancelKeepsPlaying) {
  EnterTraining();
  Seconds(4);
  InGameUITopView* top = Match()->IngameUI()->TopView.Get();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->MenuExit && top->MenuExit->Owner()->ActiveInHierarchy()) << "a training match can be left";
  ASSERT_TRUE(Tap(top->MenuExit->Owner()));
  Step(30);
  ASSERT_NE(Question(), nullptr) << "the exit asks first";
  EXPECT_EQ(Scene(), "SceneTraining");
  EXPECT_FALSE(Match()->IngameUI()->isTouch) << "nothing is given up by the touch alone";
  screen_.Render();
  screen_.Save("match_give_up_question_" + Lang());
  const Rgba dim = screen_.At(60, 960);
  EXPECT_GT(screen_.CountNot(dim, 200, 700, 880, 1200), 20000) << "the question's board over the match";
  ASSERT_TRUE(Tap(top->MenuExit->Owner()) == false) << "the question covers the exit";

  // No: the question goes and the match plays on.
  engine::GameObject* cancel = QuestionButton("CancelBtn");
  ASSERT_NE(cancel, nullptr);
  ASSERT_TRUE(Tap(cancel));
  Step(30);
  EXPECT_EQ(Question(), nullptr);
  const float clock = Main()->time;
  Seconds(2);
  EXPECT_GT(Main()->time, clock) << "the match clock runs on";
  EXPECT_EQ(Scene(), "SceneTraining");

  // Yes: the player gives up and goes back to the lobby, the match undecided.
  ASSERT_TRUE(Tap(top->MenuExit->Owner()));
  Step(30);
  engine::GameObject* giveUp = QuestionButton("OKBtn");
  ASSERT_NE(giveUp, nullptr);
  ASSERT_TRUE(Tap(giveUp));
  EXPECT_TRUE(Match()->IngameUI()->isTouch);
  EXPECT_FALSE(Main()->IsDecided()) << "a training given up has no winner";
  EXPECT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 10));
}

// The match is decided while the question is open: giving up then does nothing, and the
// player leaves by the result's OK, once.
TEST_P(MatchScreenTest, AGiveUpAnsweredAfterTheDecisionLeavesThroughTheResult) {
  EnterTraining();
  Seconds(4);
  InGameUIPresenter* hud = Match()->IngameUI();
  InGameUITopView* top = hud->TopView.Get();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(Tap(top->MenuExit->Owner()));
  Step(30);
  ASSERT_NE(Question(), nullptr);
  const RacesType local = Main()->GetHomeInfluence();
  Main()->GetPlayerData(local).winPoint = static_cast<int>(Main()->Charts().ConfigNumber("MAX_WIN_POINT"));
  Match()->CheckEnd();
  ASSERT_TRUE(RunUntil([&] { return hud->resultShown; }, 5));
  engine::GameObject* giveUp = QuestionButton("OKBtn");
  ASSERT_NE(giveUp, nullptr);
  ASSERT_TRUE(Tap(giveUp));
  Step(30);
  EXPECT_EQ(Question(), nullptr);
  ASSERT_FALSE(hud->isTouch) << "nothing was given up";
  EXPECT_EQ(Main()->WinnerType(), local);
  EXPECT_EQ(Scene(), "SceneTraining") << "the result screen is in charge";
  ASSERT_NE(hud->ResultView, nullptr);
  ASSERT_NE(hud->ResultView->btnOK, nullptr);
  engine::GameObject* ok = hud->ResultView->btnOK->Owner();
  ASSERT_TRUE(RunUntil([&] { return Tap(ok) && hud->isTouch; }, 15)) << "the result's OK leads out";
  EXPECT_TRUE(RunUntil([this] { return Scene() == "SceneMain"; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Languages, MatchScreenTest, ::testing::Values(Const::LANG_KOREAN, Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
