// The HUD's answers to a player in a training match, through pointer events on the real
// screens: the own emoticon shown through the match's own emoticon call, a held hand card's
// tooltip, the Runner's credit flight and the floating notice at the touch. Saves
// screenshots/training_*.png.
#include <gtest/gtest.h>

#include "client/board/hand/play_card_view.h"
#include "client/board/hand/runner_hand_presenter.h"
#include "client/board/hand/runner_hand_view.h"
#include "client/board/presenter/field_presenter.h"
#include "client/board/presenter/field_view.h"
#include "client/data/const.h"
#include "client/match/hud/ease_credit_component.h"
#include "client/match/hud/in_game_ui_presenter.h"
#include "client/match/message/emoticon_hand_view.h"
#include "client/match/message/ingame_floating_msg_view.h"
#include "client/rules/player_data.h"
#include "client/tutorial/guide/help_text_view.h"
#include "tests/match/flow/training_fixture.h"
#include "tests/support/pointer_touch.h"

namespace match_test {
namespace {

// Drives a running training match with simulated touches and checks what the HUD's own objects
// show in return. The tests enter through the lobby, let 4 s pass for the start messages, then
// alternate input with stepped frames, so waits are counted in frames and not in real time. A wait
// that runs out fails its test. Touches go through the shared finger, except where a test needs a
// bare screen position and dispatches pointer events itself.
class TrainingViewsTest : public TrainingMatchTest {
 protected:
  void SetUp() override {
    TrainingMatchTest::SetUp();
    touch::Finger::Install(*engine_);
  }
  // The finger is handed the fixture's own Step, so frames it needs during a gesture advance the
  // same stepped clock that the tests wait on.
  touch::Finger finger{[this] { Step(); }};
};

TEST_P(TrainingViewsTest, OwnEmoticonShowsThroughTheMatchsCallAndThePickerReopensAfterIt) {
  EnterTraining();
  Seconds(4);  // the start messages have gone
  TowerFieldView* tower = Match()->Field()->GetTowerField();
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(tower->EmoticonHandView, nullptr) << "the board names the loaded picker";
  auto* picker = tower->EmoticonHandView->GetComponent<EmoticonHandView>();
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(picker->EmoticonBalloon, nullptr);
  ASSERT_TRUE(finger.Tap(picker->EmoticonBalloon->Owner()));
  ASSERT_TRUE(RunUntil([&] { return picker->isSlideOnState; }, 1));
  Seconds(0.3);
  // The index is bounds-checked by at(), so a picker with fewer than two emoticons throws here
  // instead of reading past the end.
  ASSERT_TRUE(finger.Tap(picker->Emoticons.at(1)->Owner()));
  // Only the own copy of the emoticon call, come back through the local view, starts the show.
  ASSERT_TRUE(RunUntil([&] { return picker->isShowEmoticon; }, 1));
  Seconds(0.5);
  screen_.Render();
  screen_.Save("training_own_emoticon_" + Lang());
  ASSERT_TRUE(RunUntil([&] { return !picker->isShowEmoticon; }, 4)) << "the show ends after its time";
  ASSERT_TRUE(finger.Tap(picker->EmoticonBalloon->Owner()));
  EXPECT_TRUE(RunUntil([&] { return picker->isSlideOnState; }, 1)) << "the picker opens again";
}

// The held card's tooltip, over the first and the last hand slot: the edge cards are where the
// box has to move to stay on the screen.
TEST_P(TrainingViewsTest, HeldHandCardShowsItsTooltipAboveTheCardInsideTheScreen) {
  EnterTraining();
  Seconds(4);
  auto* hand = dynamic_cast<RunnerHandPresenter*>(Match()->IngameUI()->Hand());
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->RunnerHand.Get(), nullptr);
  // These pointers are taken once and used for both slots, so the hand must keep the same card
  // objects until the loop ends.
  const std::vector<PlayCardView*> cards = hand->RunnerHand->Cards();
  // With two cards or more the first and last slots are different cards, and size() - 1 below
  // cannot wrap round on an empty hand.
  ASSERT_GE(cards.size(), 2u);
  auto* help = dynamic_cast<HelpTextView*>(Match()->IngameUI()->HandCardHelpView);
  ASSERT_NE(help, nullptr) << "the HUD template carries the tooltip";
  ASSERT_NE(help->Popup, nullptr);
  ASSERT_NE(help->CloseButton, nullptr);
  engine::GameObject* panel = help->CloseButton->Owner()->Find("Panel");
  ASSERT_NE(panel, nullptr);
  const engine::GameObject* arrow = help->Arrow.at(static_cast<size_t>(HelpTextView::StateArrow::Bottom))->Owner();
  const struct {
    size_t slot;
    const char* name;
  } slots[] = {{0, "first"}, {cards.size() - 1, "last"}};
  for (const auto& s : slots) {
    SCOPED_TRACE(s.name);
    PlayCardView* card = cards[s.slot];
    ASSERT_TRUE(touch::Reaches(card->TouchObject()));
    // The finger stays down from here to the Release at the end of the pass; the tooltip is
    // measured while the card is held.
    finger.Press(card->TouchObject());
    // 0.2 s is 12 frames at 60 a second, and the tooltip must still be hidden then. The next wait
    // allows up to 120 more for it to open.
    Seconds(0.2);
    EXPECT_FALSE(help->Popup->ActiveInHierarchy()) << "a short touch shows nothing yet";
    ASSERT_TRUE(RunUntil([&] { return help->Popup->ActiveInHierarchy(); }, 2));
    Seconds(0.3);
    EXPECT_FALSE(help->TextName->GetText().empty());
    EXPECT_FALSE(help->TextDesc->GetText().empty());
    // Corner 0 is read as the lower left and corner 2 as the upper right, with y growing upwards.
    engine::Vec3 box[4], face[4], tip[4];
    panel->GetTransform().WorldCorners(box);
    card->Owner()->GetTransform().WorldCorners(face);
    arrow->GetTransform().WorldCorners(tip);
    EXPECT_GE(box[0].x, 0) << "the box's left edge is on the screen";
    EXPECT_LE(box[2].x, 1080) << "the box's right edge is on the screen";
    EXPECT_GE(box[0].y, face[2].y) << "the box stands above the card, not over it";
    EXPECT_TRUE(arrow->ActiveInHierarchy());
    // Centres are the mean of two opposite corners: a card from x 100 to 300 has its centre at
    // 200, and the arrow's must lie within 1 of that even where the box itself has moved sideways.
    const float cardX = (face[0].x + face[2].x) / 2, arrowX = (tip[0].x + tip[2].x) / 2;
    EXPECT_NEAR(arrowX, cardX, 1) << "the arrow points at the card";
    EXPECT_GT(tip[2].y, face[2].y - 40) << "the arrow reaches down to the card's top";
    EXPECT_TRUE(box[0].x < arrowX && arrowX < box[2].x) << "the arrow hangs from the box";
    screen_.Render();
    screen_.Save(std::string("training_hand_tooltip_") + s.name + "_" + Lang());
    finger.Release();
    ASSERT_TRUE(RunUntil([&] { return !help->Popup->ActiveInHierarchy(); }, 2)) << "the release closes it";
    Seconds(0.5);
  }
}

TEST_P(TrainingViewsTest, RunnersAnimatedCreditGainFliesOneSpriteACredit) {
  EnterTraining();
  Seconds(4);
  EaseCreditComponent* flight = Match()->IngameUI()->EaseMana;
  ASSERT_NE(flight, nullptr);
  auto flying = [&] {
    int n = 0;
    // The condition adds 1 or 0, so an element counts only while it is both visible and playing.
    for (EaseCreditElement* e : flight->GetActiveObject()) n += e->Owner()->ActiveInHierarchy() && e->IsPlay;
    return n;
  };
  EXPECT_EQ(flying(), 0);
  // A skill's gain of 3 on lane 2, twice in a row with the same amount: both fly.
  for (int round = 0; round < 2; ++round) {
    Main()->GetPlayerData(RacesType::Runner).AddCredit(3, true, 2);
    // The count is tested after single frames and must equal 3, so the three sprites have to be in
    // flight together.
    ASSERT_TRUE(RunUntil([&] { return flying() == 3; }, 1)) << "round " << round << ": " << flying();
    if (round == 0) {
      Seconds(0.15);
      screen_.Render();
      screen_.Save("training_credit_flight_" + Lang());
    }
    // The flight must be empty before the next round. Otherwise three sprites left from round 0
    // would satisfy the second wait at once, without a new flight.
    ASSERT_TRUE(RunUntil([&] { return flying() == 0; }, 4));
  }
}

TEST_P(TrainingViewsTest, FloatingNoticeAppearsWhereThePlayerTouched) {
  EnterTraining();
  Seconds(4);
  auto* notice = engine::GameObject::FindObjectOfType<IngameFloatingMsgView>(true);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->tf_FloatingText, nullptr);
  auto& in = engine::input::PointerInput::Get();
  // Two points far apart in x, 300 and 760, with a tolerance of 2: a notice shown at a fixed place
  // could match one of them at most.
  for (engine::Vec2 at : {engine::Vec2{300, 1300}, engine::Vec2{760, 1000}}) {
    in.Dispatch({engine::input::PointerEvent::Down, 0, at, engine::GetClock().MonotonicSeconds()});
    in.Dispatch({engine::input::PointerEvent::Up, 0, at, engine::GetClock().MonotonicSeconds()});
    // A frame passes between the touch and the request for the notice, which itself is given no
    // position.
    Step();
    Main()->Message().ShowFloatingText(Main()->Charts().Text("MSG_ACTION_NOT_ENOUGH_SP"));
    Seconds(0.2);
    const engine::Vec3 shown = notice->tf_FloatingText->GetTransform().WorldPosition();
    EXPECT_NEAR(shown.x, at.x, 2) << "at " << at.x << "," << at.y;
    EXPECT_GT(shown.y, at.y);
    // The notice must be above the touch but near it: for the touch at y 1300, between 1300 and
    // 1560.
    EXPECT_LT(shown.y, at.y + 260);
    if (at.x == 300) {
      screen_.Render();
      screen_.Save("training_floating_notice_" + Lang());
    }
    Seconds(2);
  }
}

// The tests run once per language, and Lang() in the screenshot names keeps the two runs from
// overwriting each other's pictures.
INSTANTIATE_TEST_SUITE_P(Languages, TrainingViewsTest, ::testing::Values(Const::LANG_KOREAN, Const::LANG_ENGLISH),
                         lobby_test::LanguageName);

}  // namespace
}  // namespace match_test
